#!/usr/bin/env bash
# Builds the 64-bit Windows program's benchmark, makes a catalogue with the generator (under
# Wine, so the file is the one the Linux generator writes) and runs winwindow_bench under Wine on
# a virtual display of its own.
# Usage: bash bench/windows.sh [ROUNDS]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-30}
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j2 --target generate_catalogue winwindow_bench wineprefix

source scripts/lib/xvfb.sh
start_xvfb 1024x768x24
wine=scripts/windows/wine.sh
prefix=build-windows-x64/wineprefix-bench
trap 'bash "$wine" --stop "$prefix"; cleanup' EXIT

# 40,000 lines hold more than 10001 names with an "a" in them.
"$wine" "$prefix" build-windows-x64/bench/generate_catalogue.exe "$work/lista.dat" 40000
"$wine" "$prefix" build-windows-x64/bench/winwindow_bench.exe "$work/lista.dat" "$rounds"
