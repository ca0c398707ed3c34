#!/usr/bin/env bash
# run-fuzzer.sh FUZZER CORPUS WORK SECONDS: runs the libFuzzer target FUZZER for SECONDS from the
# committed CORPUS, its new inputs in WORK/corpus and a crash's input in WORK/crashes/. On a
# fault it prints the fuzzer's report and fails.
set -euo pipefail
fuzzer=$1 corpus=$2 work=$3 seconds=$4
rm -rf "$work/corpus"
mkdir -p "$work/corpus" "$work/crashes"
log=$work/fuzzer.log
# libFuzzer's own exit status: nonzero on any crash, leak or failed check.
status=0
"$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/crashes/" \
    "$work/corpus" "$corpus" >"$log" 2>&1 || status=$?
if ((status != 0)); then
    # All it said but its numbered progress lines: the sanitizer's or the check's message, the
    # stack frames and where the input was saved.
    grep -Ev '^#[0-9]+[[:space:]]' "$log" || true
    echo "$(basename "$fuzzer") found a fault (exit status $status);" \
        "its input is in $work/crashes/" >&2
    exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$log"
