#!/usr/bin/env bash
# Random play: plays a game headless with seeded random input (clicks and
# right clicks anywhere, presses held while the mouse moves, the wheel, every
# key the engine handles, Ctrl held and released, typed text, focus changes,
# the close button answered with Cancel) and checks that every run ends with
# exit code 0 and no sanitizer report. A seed gives the same input script on
# every machine, so a failure is reproduced by its seed or by the script kept.
#
#   soak_play.sh [options] VELLUM GAME_DIR
#     --seeds N        play N seeds (default 3)
#     --minutes M      instead, play seeds until M wall-clock minutes have passed
#     --first-seed S   the first seed (default 1); the others follow it
#     --play-ms MS     virtual milliseconds of play per seed (default 180000)
#     --work-dir DIR   where scripts, saves and logs go (default: a temporary
#                      folder, removed after a clean run)
#     --timeout S      wall-clock seconds one run may take (default 600)
set -u

seeds=3
minutes=
first_seed=1
play_ms=180000
work_dir=
timeout_s=600
usage() {
    sed -n '9,16p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
        --seeds) seeds=$2; shift 2 ;;
        --minutes) minutes=$2; shift 2 ;;
        --first-seed) first_seed=$2; shift 2 ;;
        --play-ms) play_ms=$2; shift 2 ;;
        --work-dir) work_dir=$2; shift 2 ;;
        --timeout) timeout_s=$2; shift 2 ;;
        -*) usage ;;
        *) break ;;
    esac
done
[ $# -eq 2 ] || usage
vellum=$1
game=$2
[ -x "$vellum" ] || { echo "soak: $vellum is not a program" >&2; exit 2; }
[ -f "$game/vx_data.vlm" ] || { echo "soak: $game holds no game (build the demo first: make demo)" >&2; exit 2; }

keep_work=1
if [ -z "$work_dir" ]; then
    work_dir=$(mktemp -d "${TMPDIR:-/tmp}/vellum-soak.XXXXXX")
    keep_work=0
fi
mkdir -p "$work_dir"

# --- The generator ----------------------------------------------------------
# A 64-bit linear congruential generator in shell arithmetic (which wraps),
# so that a seed means the same script everywhere. `Random N` sets R to 0...N-1.
rng=0
Random() {
    rng=$((rng * 6364136223846793005 + 1442695040888963407))
    R=$((((rng >> 33) & 0x7fffffff) % $1))
}

# Keys the engine acts on (Ctrl, Shift, Enter, Escape, Space, Backspace, z, x,
# w) and some it ignores.
keys=(ctrl shift tab enter escape space backspace up down left right z x w a q 1 '?')
texts=(hello 'a b' あいう 漢字テスト zzz 'x;y' 123 'ﾃｽﾄ' '「」')
# Menu items, all but those that end the game (a close has its own line).
menus=(自動送り スキップ ログ ウィンドウ消去 直前の音声を再生 クイックロード クイックセーブ ロード セーブ 設定
       タイトルへ戻る タイトルへ 'Window モード' 次シーンへ 回想終了)
# Acts on whichever dialog is open; most name no control of it and are ignored.
dialogs=(ＯＫ デフォルト '苗字 山田' '名前 花子' '名前 ab' 'スロット 03' 'スロット 99' セーブ ロード 削除
         'コメント登録(最大全角15文字)' 'ユーザーコメント テスト' 閉じる 音設定 テキスト設定 'BGM -1200'
         '未読でスキップ等を止める off' 'フォントサイズ 30' 'スクリーンモード ウィンドウ' Default)

# Writes the input script of seed $1 for $2 virtual milliseconds to stdout.
GenerateScript() {
    local seed=$1 end=$2 t=0 ctrl_up=-1 held=
    rng=$((seed * 2862933555777941757 + 3037000493))
    echo "# vellum random play, seed $seed, $end ms"
    while :; do
        # Mostly quick play, now and then a pause of a few seconds.
        Random 100
        if [ "$R" -lt 93 ]; then Random 300; t=$((t + 20 + R)); else Random 4000; t=$((t + 500 + R)); fi
        [ "$t" -lt "$end" ] || break
        if [ "$ctrl_up" -ge 0 ] && [ "$t" -ge "$ctrl_up" ]; then
            echo "$t keyup ctrl"
            ctrl_up=-1
        fi
        Random 800; local x=$R
        Random 600; local y=$R
        Random 100
        if [ -n "$held" ]; then
            # A press in progress: drag, then release where the mouse is.
            if [ "$R" -lt 60 ]; then echo "$t move $x $y"; else echo "$t up $x $y $held"; held=; fi
        elif [ "$R" -lt 45 ]; then
            echo "$t click $x $y left"
        elif [ "$R" -lt 52 ]; then
            echo "$t click $x $y right"
        elif [ "$R" -lt 60 ]; then
            echo "$t move $x $y"
        elif [ "$R" -lt 64 ]; then
            Random 2; [ "$R" -eq 0 ] && held=left || held=right
            echo "$t down $x $y $held"
        elif [ "$R" -lt 70 ]; then
            Random 2; [ "$R" -eq 0 ] && echo "$t wheel up" || echo "$t wheel down"
        elif [ "$R" -lt 84 ]; then
            Random ${#keys[@]}; echo "$t key ${keys[$R]}"
        elif [ "$R" -lt 88 ]; then
            if [ "$ctrl_up" -lt 0 ]; then
                Random 6000; ctrl_up=$((t + 100 + R))
                echo "$t keydown ctrl"
            fi
        elif [ "$R" -lt 92 ]; then
            Random ${#keys[@]}; local k=${keys[$R]}
            echo "$t keydown $k"
            Random 1500; echo "$((t + R)) keyup $k"
        elif [ "$R" -lt 95 ]; then
            Random ${#texts[@]}; echo "$t type ${texts[$R]}"
        elif [ "$R" -lt 96 ]; then
            Random 2; [ "$R" -eq 0 ] && echo "$t focus out" || echo "$t focus in"
        elif [ "$R" -lt 97 ]; then
            Random ${#menus[@]}; echo "$t menu ${menus[$R]}"
        elif [ "$R" -lt 99 ]; then
            Random ${#dialogs[@]}; echo "$t dialog ${dialogs[$R]}"
        else
            echo "$t close"
            echo "$t answer cancel"
        fi
    done
    [ "$ctrl_up" -lt 0 ] || echo "$ctrl_up keyup ctrl"
    [ -z "$held" ] || echo "$end up 400 300 $held"
}

# --- The runs -----------------------------------------------------------------
Report() {  # seed script log reason
    echo "soak: FAILED seed $1: $4"
    echo "soak: reproduce with: $vellum --headless --input $2 --run-for $play_ms" \
        "--save-dir $work_dir/save-$1 --config-dir $work_dir/config-$1 $game"
    echo "soak: or: $0 --seeds 1 --first-seed $1 --play-ms $play_ms $vellum $game"
    echo "---- output of the run ($3)"
    tail -n 60 "$3"
    echo "---- input script $2"
    cat "$2"
    echo "----"
}

sanitizer_report='AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:|ThreadSanitizer'
start=$(date +%s)
seed=$first_seed
played=0
failed=0
while :; do
    if [ -n "$minutes" ]; then
        [ $(($(date +%s) - start)) -lt $((minutes * 60)) ] || break
    else
        [ "$played" -lt "$seeds" ] || break
    fi
    script=$work_dir/seed-$seed.input
    log=$work_dir/seed-$seed.log
    GenerateScript "$seed" "$play_ms" > "$script"
    rm -rf "$work_dir/save-$seed" "$work_dir/config-$seed"
    mkdir -p "$work_dir/save-$seed" "$work_dir/config-$seed"
    run_start=$(date +%s)
    timeout -k 10 "$timeout_s" "$vellum" --headless --input "$script" --run-for "$play_ms" \
        --save-dir "$work_dir/save-$seed" --config-dir "$work_dir/config-$seed" \
        --dump-state "$work_dir/seed-$seed.json" "$game" > "$log" 2>&1
    code=$?
    reason=
    if [ "$code" -eq 124 ] || [ "$code" -eq 137 ]; then
        reason="no end within $timeout_s s of wall time (exit code $code)"
    elif [ "$code" -ne 0 ]; then
        reason="exit code $code"
    elif grep -Eq "$sanitizer_report" "$log"; then
        reason="sanitizer report"
    elif [ ! -s "$work_dir/seed-$seed.json" ]; then
        reason="no state dump at the end"
    fi
    played=$((played + 1))
    if [ -n "$reason" ]; then
        failed=$((failed + 1))
        keep_work=1
        Report "$seed" "$script" "$log" "$reason"
    else
        # The virtual time reached: the 55 ms timer's ticks.
        ticks=$(grep -o '"timer_ticks": *[0-9]*' "$work_dir/seed-$seed.json" | grep -o '[0-9]*$')
        echo "soak: seed $seed clean: $(grep -vc '^#' "$script") events, $(( ${ticks:-0} * 55 / 1000 )) s" \
            "virtual, $(($(date +%s) - run_start)) s wall"
        rm -rf "$work_dir/save-$seed" "$work_dir/config-$seed" "$script" "$log" "$work_dir/seed-$seed.json"
    fi
    seed=$((seed + 1))
done
elapsed=$(($(date +%s) - start))
echo "soak: $played seeds of $((play_ms / 1000)) s virtual play, $failed failed, $((elapsed / 60)) min $((elapsed % 60)) s wall"
[ "$keep_work" -eq 1 ] || rm -rf "$work_dir"
[ "$failed" -eq 0 ]
