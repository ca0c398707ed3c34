#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each
# for a while, starting from the corpus in fuzz/corpus. New inputs go to a scratch folder, so the
# committed corpus stays as it is. A crash stops with its input saved in the current folder and
# the fuzzer's whole report (message, stack frames) printed.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in parse scan; do
    mkdir -p "$scratch/$target"
    echo "== ${target}_fuzzer for ${seconds}s"
    log=$scratch/$target.log
    # libFuzzer's own exit status: nonzero on any crash, leak or failed check.
    status=0
    build-fuzz/fuzz/${target}_fuzzer -max_total_time="$seconds" -print_final_stats=1 \
        "$scratch/$target" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    if ((status != 0)); then
        # All it said but its numbered progress lines: the sanitizer's or the check's message,
        # the stack frames and where the input was saved.
        grep -Ev '^#[0-9]+[[:space:]]' "$log" || true
        echo "${target}_fuzzer found a fault (exit status $status)" >&2
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$log"
done
