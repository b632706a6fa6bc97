#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each and ends with one
# line per target: runs, speed, corpus, edges and features covered, so that a
# target that stalls at its header shows at once.
#
#   run_fuzzers.sh FUZZ_BUILD SECONDS [TARGET...]
#
# Each target fuzz_<name> grows FUZZ_BUILD/corpus/<name>, reads the seeds in
# FUZZ_BUILD/seeds/<name> (written by the build's fuzz_seeds target) as a
# second corpus it never writes to, and uses fuzz/<name>.dict when there is
# one. Its whole output goes to FUZZ_BUILD/logs/<name>.log; a crashing input
# is kept as FUZZ_BUILD/artifacts/<name>-crash-<hash>, one that runs longer
# than FUZZ_TIMEOUT seconds (default 25) as <name>-timeout-<hash>. The exit
# code is 1 when a target crashed or hung.
set -u
[ $# -ge 2 ] || { echo "usage: run_fuzzers.sh FUZZ_BUILD SECONDS [TARGET...]" >&2; exit 2; }
build=$1
seconds=$2
shift 2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/logs" "$build/artifacts"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in "$build"/fuzz_*; do [ -x "$f" ] && targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi

rows=()
crashed=0
for name in "${targets[@]}"; do
    corpus=$build/corpus/$name
    seeds=$build/seeds/$name
    mkdir -p "$corpus" "$seeds"
    dict=()
    [ -f "$source_dir/fuzz/$name.dict" ] && dict=("-dict=$source_dir/fuzz/$name.dict")
    log=$build/logs/$name.log
    echo "== fuzz_$name: $seconds s, corpus $corpus, seeds $seeds ($(ls "$seeds" | wc -l) inputs)"
    "$build/fuzz_$name" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-25}" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-" "${dict[@]}" "$corpus" "$seeds" > "$log" 2>&1
    code=$?
    # "#1234 DONE cov: 567 ft: 890 corp: 12/3456b lim: ... exec/s: 78 rss: 90Mb"
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)
    last=$(grep -E '^#[0-9]+[[:space:]]' "$log" | tail -n 1)
    line=${done_line:-$last}
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    [ -n "$runs" ] || runs=$(echo "$line" | sed -n 's/^#\([0-9]*\).*/\1/p')
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    cov=$(echo "$line" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    ft=$(echo "$line" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
    corp=$(echo "$line" | sed -n 's/.* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p')
    status=ok
    if [ "$code" -ne 0 ]; then
        status="CRASH (exit $code)"
        grep -q 'ALARM: working on the last Unit' "$log" && status="TIMEOUT (exit $code)"
        crashed=1
        grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$log" | head -n 5
    fi
    rows+=("$(printf '%-20s %10s %8s %16s %7s %7s  %s' "$name" "${runs:--}" "${speed:--}" "${corp:--}" \
        "${cov:--}" "${ft:--}" "$status")")
done

echo
echo "Fuzzing summary ($seconds s a target; logs in $build/logs)"
printf '%-20s %10s %8s %16s %7s %7s  %s\n' target runs exec/s corpus edges features status
for row in "${rows[@]}"; do echo "$row"; done
exit $crashed
