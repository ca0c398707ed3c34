#!/usr/bin/env bash
# Start-up of the real window (build/bin/remote, the sample catalogue beside it) against a
# minimal Qt Widgets window of the same size with one label and one button, both in one Xvfb:
# from the start of the process to the map of the window, its first Expose and its first paint,
# and the idle window's resident memory. The two take turns, round by round, so that the
# machine's slow spells fall on both alike; the first rounds warm the caches and are dropped.
# Usage: bash bench/startup.sh [ROUNDS]   (default 40)
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-40}
warmup=3
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target remote startup_minimal startup_timer

# shellcheck source=scripts/lib/xvfb.sh
source scripts/lib/xvfb.sh
start_xvfb 1024x768x24
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

names=(remote minimal)
programs=(build/bin/remote build/bench/startup_minimal)
for round in $(seq $((rounds + warmup))); do
    for i in 0 1; do
        line=$(build/bench/startup_timer "${programs[$i]}" 2>"$work/log") \
            || { cat "$work/log" >&2; exit 1; }
        if ((round > warmup)); then echo "$line" >>"$work/${names[$i]}"; fi
    done
done

# Medians of each column: map, expose, paint, processor time by the paint (ms) and resident
# memory (KiB).
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for name in "${names[@]}"; do
    for column in 1 2 3 4 5; do
        cut -d' ' -f"$column" "$work/$name" | median
    done | paste -sd' ' >"$work/$name.median"
done
read -r rmap rexpose rpaint rcpu rrss <"$work/remote.median"
read -r mmap mexpose mpaint mcpu mrss <"$work/minimal.median"
echo
echo "start-up, medians of $rounds rounds taking turns (ms from process start; ratio to the minimal window)"
awk -v rm="$rmap" -v re="$rexpose" -v rp="$rpaint" -v rc="$rcpu" -v rr="$rrss" \
    -v mm="$mmap" -v me="$mexpose" -v mp="$mpaint" -v mc="$mcpu" -v mr="$mrss" 'BEGIN {
    printf "%-28s %10s %10s %10s\n", "", "remote", "minimal", "ratio"
    printf "%-28s %10.1f %10.1f %10.2f\n", "window mapped", rm, mm, rm / mm
    printf "%-28s %10.1f %10.1f %10.2f\n", "first Expose", re, me, re / me
    printf "%-28s %10.1f %10.1f %10.2f\n", "first paint", rp, mp, rp / mp
    printf "%-28s %10.1f %10.1f %10.2f\n", "processor time by the paint", rc, mc, rc / mc
    printf "%-28s %10d %10d %10.2f\n", "idle resident memory (KiB)", rr, mr, rr / mr
}'
