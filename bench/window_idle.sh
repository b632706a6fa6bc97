#!/bin/bash
# Measures the engine in a real window under Xvfb (software OpenGL): the CPU
# it uses while it waits for a click, and when the first page of text shows.
#
#   bench/window_idle.sh VELLUM GAME_DIR [LABEL]
#
# The run starts the window on a private Xvfb display, asks for a state dump
# every 100 ms of the first 6 s (the first dump with text on the page tells
# when text showed, on the engine's clock), then reads the process's own
# user + system time over 30 s from the 10th second on.
set -u
BIN=$1
GAME=$2
LABEL=${3:-vellum}
DISPLAY_NUMBER=:57
Xvfb $DISPLAY_NUMBER -screen 0 1280x1024x24 >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null' EXIT
sleep 1.5
WORK=$(mktemp -d)
for ms in $(seq 100 100 6000); do echo "$ms dump $WORK/d$ms.json"; done >"$WORK/input.txt"
DISPLAY=$DISPLAY_NUMBER "$BIN" --window --input "$WORK/input.txt" --config-dir "$WORK/config" \
    --save-dir "$WORK/save" "$GAME" >/dev/null 2>&1 &
ENGINE=$!
sleep 10
read -r user1 system1 < <(awk '{print $14, $15}' /proc/$ENGINE/stat)
sleep 30
read -r user2 system2 < <(awk '{print $14, $15}' /proc/$ENGINE/stat)
TICKS=$(getconf CLK_TCK)
python3 -c "print('$LABEL: idle CPU over 30 s: %.1f %%' % (100.0 * (($user2 + $system2) - ($user1 + $system1)) / $TICKS / 30))"
for ms in $(seq 100 100 6000); do
    dump=$WORK/d$ms.json
    [ -f "$dump" ] || continue
    if python3 -c "import json, sys; d = json.load(open('$dump')); sys.exit(0 if any(d['text_page']) else 1)"; then
        echo "$LABEL: first dump with text at ${ms} ms of the engine's clock"
        break
    fi
done
kill $ENGINE
wait $ENGINE 2>/dev/null
rm -rf "$WORK"
