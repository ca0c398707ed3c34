#!/usr/bin/env bash
# Builds the benchmarks, makes a 1,000,000-line catalogue, and measures:
#   1. the search from outside (catalogue_scan) beside grep and ripgrep, as medians and ratios;
#   2. the core search and sort, each beside its plain reference (Google Benchmark);
#   3. the two window handlers beside the core work they drive.
# Usage: bash bench/run.sh [LINES]   (as root on a fresh Debian machine; installs what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."

lines=${1:-1000000}
bash scripts/install-deps.sh
for tool in hyperfine rg; do
    command -v "$tool" >/dev/null || { apt-get update; DEBIAN_FRONTEND=noninteractive apt-get install -y hyperfine ripgrep; }
done
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target generate_catalogue catalogue_scan core_bench window_bench

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
catalogue=$data/lista.dat
build/bench/generate_catalogue "$catalogue" "$lines"
echo "catalogue: $lines lines, $(stat -c %s "$catalogue") bytes"
cat "$catalogue" >/dev/null # page-cached, as on a second search

scan=build/bench/catalogue_scan
for text in qqzzx edit; do
    echo
    echo "== search for \"$text\" (medians of 60 runs; ratio to grep)"
    hyperfine -N -w 5 -r 60 --output=pipe --export-csv "$data/times.csv" \
        "$scan $catalogue $text" "$scan $catalogue $text --descriptions" \
        "env LC_ALL=C grep -ciF $text $catalogue" "rg -c -i -F -j1 --no-mmap $text $catalogue" \
        -i >/dev/null
    awk -F, 'NR > 1 { command[NR] = $1; median[NR] = $4; if ($1 ~ /grep/) grep = $4 }
        END { for (i = 2; i <= NR; ++i) printf "%-75.75s %7.1f ms  %.2f\n", command[i], median[i] * 1000, median[i] / grep }' \
        "$data/times.csv"
done

echo
build/bench/core_bench "$catalogue" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true 2>&1 | grep -E 'median|^Benchmark'
echo
build/bench/window_bench "$catalogue" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true 2>&1 | grep -E 'median|^Benchmark'
