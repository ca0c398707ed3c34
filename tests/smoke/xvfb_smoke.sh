#!/usr/bin/env bash
# Starts the real program in a real X server with a dead-key layout, checks its window,
# searches, and leaves with Alt+I; then types a composed letter into its list.
set -euo pipefail
program=$1

# shellcheck source=scripts/lib/fail.sh
source "$(dirname "$0")/../../scripts/lib/fail.sh"
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
# The keyboard is US international, with dead keys: dead acute then a types a-acute, and AltGr+a
# types it directly. The server starts with it (its own copy of the layouts, where that one is
# the default US layout): this Xvfb ignores a layout loaded later, by setxkbmap or xkbcomp.
cp -rs /usr/share/X11/xkb "$work/xkb"
rm "$work/xkb/symbols/us"
perl -0pe 's/^default (partial alphanumeric_keys modifier_keys\nxkb_symbols "basic")/$1/m;
    s/^(partial alphanumeric_keys\nxkb_symbols "intl")/default $1/m' \
    /usr/share/X11/xkb/symbols/us >"$work/xkb/symbols/us"
# The screen is also a file, so that what the window shows can be compared.
mkdir "$work/screen"
start_xvfb 1024x768x24 -xkbdir "$work/xkb" -fbdir "$work/screen"
# Else xdotool would bind the dead key to a spare key code of its own, which the program may
# read before it sees the new binding.
xkbcomp -w0 "$DISPLAY" - | grep -A2 'key <AC11>' | grep -q 'dead_acute' \
    || fail "the X server did not take the US international layout"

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

mkdir "$work/deadkey"
cp "$program" "$work/deadkey/remote"
line() { printf '[%s]Util\t%s\tx\t;\r\n' "$1" "$2"; }
# A-acute, then a name in between, then a-acute again: a search from the selected row would
# find the last one.
{ line 03/2001 $'\xc3\x81bac'; line 04/2001 Beta; line 05/2001 $'\xc3\xa1bside'; } \
    >"$work/deadkey/lista.dat"
"$work/deadkey/remote" >"$work/app.log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --name '^KORVEX Remote$' | head -n 1) \
    || fail "no window appeared with the dead-key layout"
xdotool windowfocus --sync "$window"
xdotool type --delay 20 b
xdotool key Return Tab Tab Tab
# What the screen shows once the window has drawn the last key: the same twice in a row.
screen() {
    cp "$work/screen/Xvfb_screen0" "$work/$1"
    for _ in $(seq 50); do
        sleep 0.2
        cmp -s "$work/screen/Xvfb_screen0" "$work/$1" && return
        cp "$work/screen/Xvfb_screen0" "$work/$1"
    done
    fail "the screen did not settle"
}
# Waits up to 5 s for the screen to show what it showed at $1.
shows() {
    for _ in $(seq 25); do
        cmp -s "$work/screen/Xvfb_screen0" "$work/$1" && return
        sleep 0.2
    done
    return 1
}
xdotool key Home
screen first-row
xdotool key Down
screen second-row
cmp -s "$work/first-row" "$work/second-row" && fail "selecting another row changed nothing on the screen"
xdotool key dead_acute a
shows first-row || fail "dead acute then a in the list did not select the first name from the top with a-acute"
xdotool key Down
screen second-row
# A pause, so that this key starts a search of its own.
sleep 0.6
xdotool key ISO_Level3_Shift+a
shows first-row || fail "AltGr+a (a-acute typed directly) did not select the first row"

xdotool key alt+i
expect_clean_exit "Alt+I with the dead-key layout"
echo "smoke test passed: window, search, Alt+I and a dead key in the list"
