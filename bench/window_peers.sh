#!/bin/bash
# Starts this engine and, when Debian's onscripter package is installed,
# ONScripter on the same generated two-picture game, each in a window on a
# private Xvfb display, and prints what a player's machine pays for each:
# the time from start to the first text on the screen, private (anonymous)
# and resident memory and the threads at the click wait, and the CPU used
# while it waits.
#
#   bench/window_peers.sh BUILD_DIR [RUNS]
#
# BUILD_DIR holds vellum and vellum-tool. Each figure is the median of RUNS
# runs (3 by default), the engines taken in turn.
set -u
BUILD=$(cd "$1" && pwd)
RUNS=${2:-3}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"; [ -n "${XVFB:-}" ] && kill $XVFB 2>/dev/null' EXIT
DISPLAY_NUMBER=:63
Xvfb $DISPLAY_NUMBER -screen 0 1280x1024x24 >/dev/null 2>&1 &
XVFB=$!
sleep 1.5
export DISPLAY=$DISPLAY_NUMBER

# The game: a background, a second picture over it, one line of text.
python3 - "$WORK" <<'PY'
import os, struct, sys, zlib
work = sys.argv[1]
def pixels(w, h, f):
    return [[f(x, y) for x in range(w)] for y in range(h)]
def png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b''.join(b'\0' + bytes(c for p in row for c in p) for row in rows)
    ck = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + ck(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                           + ck(b'IDAT', zlib.compress(raw)) + ck(b'IEND', b''))
def bmp(path, rows):
    h, w = len(rows), len(rows[0])
    pad = (4 - w * 3 % 4) % 4
    body = b''.join(bytes(c for p in row for c in (p[2], p[1], p[0])) + b'\0' * pad for row in reversed(rows))
    head = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    open(path, 'wb').write(head + info + body)
sky = pixels(800, 600, lambda x, y: (70 + y // 8, 120 + y // 10, 200))
card = pixels(200, 150, lambda x, y: (240, 200 - x // 2, 120))
src = os.path.join(work, 'src')
for d in ('scripts', 'pictures'):
    os.makedirs(os.path.join(src, d), exist_ok=True)
png(os.path.join(src, 'pictures', 'ASKY.png'), sky)
png(os.path.join(src, 'pictures', 'CARD.png'), card)
open(os.path.join(src, 'scripts', '_config.txt'), 'w', encoding='utf-8').write(
    'TITLE:比較\nMAKER_REG:Software\\Vellum\\Peers\nGAME_ID:Peers\n')
open(os.path.join(src, 'scripts', 'main.txt'), 'w', encoding='utf-8').write(
    '@gra ASKY,0\n@ptset CARD,300,200\n最初の行です。\n\\\n')
ons = os.path.join(work, 'ons')
os.makedirs(ons, exist_ok=True)
bmp(os.path.join(ons, 'sky.bmp'), sky)
bmp(os.path.join(ons, 'card.bmp'), card)
open(os.path.join(ons, '0.txt'), 'w', encoding='cp932').write(
    '*define\ngame\n*start\nbg "sky.bmp",1\nlsp 1,"card.bmp",300,200\nprint 1\n最初の行です。\\\nend\n')
PY
"$BUILD/vellum-tool" build-game "$WORK/src" "$WORK/game" >/dev/null || exit 1
ONSCRIPTER=$(PATH=$PATH:/usr/games command -v onscripter)
# ONScripter draws its text with the game's own default.ttf.
[ -n "$ONSCRIPTER" ] && cp "$(fc-match -f '%{file}' 'sans-serif:lang=ja')" "$WORK/ons/default.ttf"

# Milliseconds from the start until a pixel of the text shows (the text is
# white; neither picture has white in it).
first_text_ms() {
    local start=$1 pid=$2
    while kill -0 "$pid" 2>/dev/null; do
        xwd -root -silent 2>/dev/null | python3 -c "
import sys
d = sys.stdin.buffer.read()
sys.exit(0 if b'\xff\xff\xff' in d[4096:] else 1)" && { echo $(( $(date +%s%3N) - start )); return; }
        sleep 0.02
    done
    echo 0
}

measure() {  # label, command...
    local label=$1; shift
    local start=$(date +%s%3N)
    "$@" >/dev/null 2>&1 &
    local pid=$!
    local text=$(first_text_ms "$start" "$pid")
    sleep 4
    local anon=$(awk '/^Anonymous/{s+=$2} END{print int(s/1024)}' /proc/$pid/smaps_rollup)
    local rss=$(awk '/^VmRSS/{print int($2/1024)}' /proc/$pid/status)
    local threads=$(awk '/^Threads/{print $2}' /proc/$pid/status)
    read -r u1 s1 < <(awk '{print $14, $15}' /proc/$pid/stat)
    sleep 20
    read -r u2 s2 < <(awk '{print $14, $15}' /proc/$pid/stat)
    local cpu=$(python3 -c "print('%.2f' % (100.0 * (($u2 + $s2) - ($u1 + $s1)) / $(getconf CLK_TCK) / 20))")
    kill $pid; wait $pid 2>/dev/null
    echo "$label $text $anon $rss $threads $cpu"
}

for run in $(seq "$RUNS"); do
    measure vellum "$BUILD/vellum" --window --config-dir "$WORK/config" --save-dir "$WORK/save" "$WORK/game"
    if [ -n "$ONSCRIPTER" ]; then
        (cd "$WORK/ons" && measure onscripter "$ONSCRIPTER")
    fi
done >"$WORK/figures.txt"

python3 - "$WORK/figures.txt" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    label, *values = line.split()
    rows.setdefault(label, []).append([float(v) for v in values])
print('%-11s %16s %15s %13s %8s %14s' % ('engine', 'first text (ms)', 'private (MiB)', 'resident (MiB)', 'threads', 'idle CPU (%)'))
for label, runs in rows.items():
    med = [statistics.median(column) for column in zip(*runs)]
    print('%-11s %16d %15d %13d %8d %14.2f' % (label, *med))
if 'onscripter' not in rows:
    print('(onscripter is not installed: apt-get install onscripter to compare)')
PY
