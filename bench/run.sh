#!/usr/bin/env bash
# Builds the benchmarks, makes a 1,000,000-line catalogue, and measures:
#   1. the search from outside (catalogue_scan) beside grep and ripgrep, as medians and ratios,
#      and with hyperfine beside cat's copy of the file and ripgrep;
#   2. the core search and sort, each beside its plain reference (Google Benchmark);
#   3. the two window handlers beside the core work they drive.
# Usage: bash bench/run.sh [LINES]   (as root on a fresh Debian machine; installs what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."

lines=${1:-1000000}
bash scripts/install-deps.sh
for tool in rg:ripgrep hyperfine:hyperfine; do
    command -v "${tool%%:*}" >/dev/null || { apt-get update; DEBIAN_FRONTEND=noninteractive apt-get install -y "${tool#*:}"; }
done
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target generate_catalogue catalogue_scan core_bench window_bench

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
catalogue=$data/lista.dat
build/bench/generate_catalogue "$catalogue" "$lines"
echo "catalogue: $lines lines, $(stat -c %s "$catalogue") bytes"
cat "$catalogue" >/dev/null # page-cached, as on a second search

# Wall time of one run, in microseconds.
run_us() {
    local start=$EPOCHREALTIME
    "$@" >"$data/out" 2>/dev/null || true
    local stop=$EPOCHREALTIME
    echo $(( (${stop/./} - ${start/./}) ))
}

scan=build/bench/catalogue_scan
for text in qqzzx edit; do
    commands=("$scan $catalogue $text" "$scan $catalogue $text --descriptions"
        "env LC_ALL=C grep -ciF $text $catalogue" "rg -c -i -F -j1 --no-mmap $text $catalogue")
    echo
    echo "== search for \"$text\" (medians of 60 rounds, the commands taking turns; ratio to grep)"
    # Taking turns round by round spreads this machine's slow spells over all commands alike.
    for round in $(seq 65); do
        for i in "${!commands[@]}"; do
            t=$(run_us ${commands[$i]})
            ((round > 5)) && echo "$t" >>"$data/times.$i"
        done
    done
    for i in "${!commands[@]}"; do
        sort -n "$data/times.$i" | awk -v name="${commands[$i]}" '{ t[NR] = $1 } END { printf "%s\t%d\n", name, t[int((NR + 1) / 2)] }'
        rm "$data/times.$i"
    done | awk -F'\t' '{ name[NR] = $1; us[NR] = $2; if ($1 ~ /grep/) grep = $2 }
        END { for (i = 1; i <= NR; ++i) printf "%-75.75s %7.1f ms  %.2f\n", name[i], us[i] / 1000, us[i] / grep }'
done

# The floors: cat's copy of the same file for a full scan, ripgrep for a search with many hits.
# hyperfine runs each command in turn; ripgrep's count of no match is an exit status of 1. Medians,
# as a slow spell of this machine moves a mean by more than the differences looked for.
echo
echo "== beside cat and ripgrep (hyperfine, medians of 100 runs; ratio to cat, then to ripgrep)"
hyperfine -N -i -w 5 -r 100 --style none --export-json "$data/floors.json" \
    "cat $catalogue" "$scan $catalogue qqzzx" "rg -c -i -F -j1 --no-mmap qqzzx $catalogue" \
    "rg -c -i -F -j1 --no-mmap edit $catalogue" "$scan $catalogue edit" \
    "$scan $catalogue edit --descriptions" >/dev/null
awk -F': ' '/"command"/ { name = $2; gsub(/^"|",$/, "", name) }
    /"median"/ { median = $2 + 0 }
    /"min"/ { low = $2 + 0 }
    /"max"/ { high = $2 + 0
        if (name ~ /^cat /) floor = median
        if (name ~ /^rg .* edit /) floor = median
        printf "%-70.70s %6.1f ms (%5.1f to %5.1f)  %.2f\n", name, median * 1000, low * 1000,
            high * 1000, median / floor }' "$data/floors.json"

echo
build/bench/core_bench "$catalogue" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true 2>&1 | grep -E 'median|^Benchmark'
echo
build/bench/window_bench "$catalogue" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true 2>&1 | grep -E 'median|^Benchmark'
