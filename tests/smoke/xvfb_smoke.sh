#!/usr/bin/env bash
# Starts the real program in a real X server, checks its window, searches, and leaves with Alt+I.
set -euo pipefail
program=$1

fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb 1024x768x24

"$program" >"$work/app.log" 2>&1 &
app=$!

window=$(timeout 20 xdotool search --sync --name '^KORVEX Remote$' | head -n 1) \
    || fail "no window titled 'KORVEX Remote' appeared"
title=$(xprop -id "$window" WM_NAME)
[[ "$title" == 'WM_NAME(STRING) = "KORVEX Remote"' || "$title" == 'WM_NAME(UTF8_STRING) = "KORVEX Remote"' ]] \
    || fail "unexpected title: $title"

geometry=$(xwininfo -id "$window")
grep -q 'Width: 399$' <<<"$geometry" || fail "client width is not 399: $geometry"
grep -q 'Height: 450$' <<<"$geometry" || fail "client height is not 450: $geometry"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 399 by 450' <<<"$hints" || fail "minimum size is not 399x450: $hints"
grep -q 'maximum size: 399 by 450' <<<"$hints" || fail "maximum size is not 399x450: $hints"

xdotool windowfocus --sync "$window"
xdotool type --delay 20 edit
xdotool key Return
sleep 1
kill -0 "$app" 2>/dev/null || fail "the program ended after a search: $(cat "$work/app.log")"

xdotool key alt+i
expect_clean_exit Alt+I
echo "smoke test passed: window, search and Alt+I"
