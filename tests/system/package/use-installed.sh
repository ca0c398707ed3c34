#!/usr/bin/env bash
# Runs inside a root where the package is installed (as root, which alone may write the maker's
# key): starts the installed program as a user of an X desktop or of a Wayland desktop would, and
# uses its window with the keys of the usage table, telling what each did by what the screen
# shows. Usage: use-installed.sh x11|wayland|wayland-only [SCREENSHOT.png]
#
# x11: the program is a client of Xvfb; xdotool sends the keys to its window.
# wayland: the program as a Wayland desktop runs it: Weston as the desktop, with its Xwayland.
# The program asks Qt for X first, so the window goes through Xwayland and Weston draws its frame,
# whether qt6-wayland is installed or not. Weston runs with its X backend inside Xvfb, so
# xdotool's keys and clicks reach Weston as a keyboard and a mouse, and Weston hands them on to
# the focused window as a compositor does. Which windows are open, their titles and places come
# from Weston's scene graph (weston-debug), the pictures from its screenshooter.
# wayland-only: Weston without Xwayland, so there is no X display for the program: with
# qt6-wayland installed it runs as a Wayland client, in Qt's own frame.
set -euo pipefail
mode=$1
picture=${2:-}
program=/usr/bin/korvex-remote
key_value="/var/lib/registry/HKEY_LOCAL_MACHINE/Software/Pellandor/Install Path"

# xvfb.sh, copied beside this script, gives $work and the X server, and stops both and the program
# on exit; Weston goes with them.
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/xvfb.sh"
trap '[[ -z ${weston:-} ]] || kill "$weston" 2>/dev/null; cleanup' EXIT
fail() {
    echo "FAIL ($mode): $*" >&2
    [[ ! -s $work/app.log ]] || sed 's/^/  program: /' "$work/app.log" >&2
    exit 1
}

# waits up to 10 s for the command to succeed.
wait_for() {
    local _
    for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
    return 1
}

# No key repeats, in the X server (-r) nor in Weston: a key whose release comes late on a busy
# machine would be typed twice (a Page Down held past the repeat delay moves two pages).
start_xvfb 1024x768x24 -r

if [[ $mode == wayland* ]]; then
    with_xwayland=()
    [[ $mode == wayland-only ]] || with_xwayland=(--xwayland)
    # The panel shows no clock: a minute turning over would change every picture.
    printf '[keyboard]\nrepeat-rate=0\n[shell]\nclock-format=none\n' >"$work/weston.ini"
    weston --backend=x11 --renderer=pixman --width=1024 --height=768 --socket=wayland-test \
        --idle-time=0 --config="$work/weston.ini" --debug "${with_xwayland[@]}" \
        >"$work/weston.log" 2>&1 &
    weston=$!
    output=$(timeout 20 xdotool search --sync --class '^Weston Compositor$' | head -n 1) \
        || fail "Weston did not open its output: $(cat "$work/weston.log")"
    xdotool windowfocus --sync "$output"
    # Weston's scene graph: a line "View ... top-level window 'TITLE'..." per
    # window, followed by its place with its frame and, for an opaque window, its content.
    scene() { WAYLAND_DISPLAY=wayland-test weston-debug scene-graph 2>/dev/null; }
    titled() { scene | grep -qF "top-level window '$1'"; }
    # place TITLE: "X0 Y0 X1 Y1 CX0 CY0 CX1 CY1", the corners of the window with its frame and of
    # its content on the output.
    place() {
        scene | awk -v title="top-level window '$1'" '
            index($0, title) { found = 1; next }
            found && /position:|opaque:/ {
                gsub(/[^0-9]+/, " "); sub(/^ /, ""); sub(/ $/, ""); printf "%s%s", sep, $0; sep = " "
                if (++n == 2) exit
            }
            END { print "" }'
    }
    picture() {
        rm -f "$work"/shots/*.png
        mkdir -p "$work/shots"
        (cd "$work/shots" && WAYLAND_DISPLAY=wayland-test weston-screenshooter >/dev/null 2>&1) \
            || fail "the screenshooter failed"
        md5sum "$work"/shots/*.png | cut -d' ' -f1
    }
    start() {
        app_display=
        if [[ $mode == wayland ]]; then
            app_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
            [[ -n $app_display ]] || fail "Weston started no Xwayland: $(cat "$work/weston.log")"
        fi
        (cd / && exec env -u DISPLAY ${app_display:+DISPLAY=$app_display} WAYLAND_DISPLAY=wayland-test \
            XDG_SESSION_TYPE=wayland "$program") >"$work/app.log" 2>&1 &
        app=$!
    }
    # A box takes the focus when it opens; when it goes, the user clicks the window's empty foot.
    focus_box() { :; }
    focus_window() {
        local x0 y0 x1 y1 cx0 cy0 cx1 cy1
        read -r x0 y0 x1 y1 cx0 cy0 cx1 cy1 < <(place 'KORVEX Remote')
        xdotool mousemove $(((cx0 + cx1) / 2)) $((cy1 - 5)) click 1
        sleep 0.3
    }
else
    picture() { xwd -root -silent | md5sum | cut -d' ' -f1; }
    start() {
        app_display=$DISPLAY
        (cd / && exec "$program") >"$work/app.log" 2>&1 &
        app=$!
    }
    titled() { [[ -n "$(xdotool search --name "^$1\$" 2>/dev/null)" ]]; }
    # No window manager here: the keys go where the focus is put.
    focus_box() { xdotool windowfocus --sync "$(xdotool search --name "^$1\$" | head -n 1)"; }
    focus_window() { xdotool windowfocus --sync "$window"; }
fi
# The screen's checksum once it has stopped changing. The keys reach the window late through
# the compositor, so a check waits for the screen it expects:
#   becomes SUM       the screen shows SUM within 5 s
#   moved_on SUM...   the screen shows none of SUM... within 5 s; prints its settled checksum
shot() {
    local before now _
    before=$(picture)
    for _ in $(seq 20); do
        sleep 0.2
        now=$(picture)
        [[ $now != "$before" ]] || break
        before=$now
    done
    echo "$now"
}
becomes() {
    local _
    for _ in $(seq 25); do
        [[ $(picture) == "$1" ]] && return 0
        sleep 0.2
    done
    return 1
}
moved_on() {
    local _ now
    for _ in $(seq 25); do
        now=$(picture)
        if ! printf '%s\n' "$@" | grep -qx "$now"; then
            shot
            return 0
        fi
        sleep 0.2
    done
    return 1
}
key() { xdotool key --delay 100 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 50 "$1"; sleep 0.3; }
untitled() { ! titled "$1"; }

rm -f "$key_value"
start
wait_for titled 'KORVEX Remote' || fail "no window titled 'KORVEX Remote' appeared"
# Wherever there is an X display the window is an X window, under Weston one of Xwayland (only
# then does Weston frame it, without a maximise button), and the window manager is asked to keep
# its size. Its content is its designed 399 by 450 pixels.
if [[ -n $app_display ]]; then
    window=$(DISPLAY=$app_display xdotool search --name '^KORVEX Remote$' | head -n 1) || true
    [[ -n $window ]] || fail "the window is no X window on $app_display (a Wayland client?)"
    size=$(DISPLAY=$app_display xwininfo -id "$window" | sed -n 's/^ *Width: //p; s/^ *Height: //p' | paste -sd x)
    [[ $size == 399x450 ]] || fail "the window is $size"
    hints=$(DISPLAY=$app_display xprop -id "$window" WM_NORMAL_HINTS)
    grep -q 'minimum size: 399 by 450' <<<"$hints" && grep -q 'maximum size: 399 by 450' <<<"$hints" \
        || fail "the window may be resized: $hints"
else
    read -r _ _ _ _ cx0 cy0 cx1 cy1 < <(place 'KORVEX Remote')
    size=$((cx1 - cx0))x$((cy1 - cy0))
    [[ $size == 399x450 ]] || fail "the window's content is $size"
fi
focus_window
if [[ $mode == wayland ]]; then
    # What a user does to make a window bigger: double-click its title bar, drag its lower
    # right corner. The frame is Weston's, which draws no maximise button for it.
    framed=$(place 'KORVEX Remote')
    read -r x0 y0 x1 _ cx0 cy0 cx1 cy1 <<<"$framed"
    xdotool mousemove $(((x0 + x1) / 2)) $(((y0 + cy0) / 2)) click --repeat 2 --delay 80 1
    sleep 0.5
    xdotool mousemove $((cx1 + 1)) $((cy1 + 1)) mousedown 1 mousemove $((cx1 + 100)) $((cy1 + 60)) mouseup 1
    sleep 0.5
    [[ $(place 'KORVEX Remote') == "$framed" ]] \
        || fail "the window changed from $framed to $(place 'KORVEX Remote')"
    focus_window
fi

# A box appears after KEYS and goes with CLOSE, giving the window back the keys.
expect_box() {
    local title=$1 close=$2
    shift 2
    key "$@"
    wait_for titled "$title" || fail "no box '$title' after $*"
    focus_box "$title"
    key "$close"
    wait_for untitled "$title" || fail "$close did not close the box '$title'"
    focus_window
}

# "go" lists 22 names, more than the list shows at once, unsorted: ChimiaGo first, ViewerGo the
# first name starting with v, MemGo last. The focus goes from the edit box over the button and
# the check box into the list.
type_text go
key Return
untitled remote || fail "a search for a name in the catalogue raised a box"
key Tab Tab Tab
none=$(shot)
key Down
first=$(moved_on "$none") || fail "Down in the list showed no row's details"
key End
last=$(moved_on "$first") || fail "End did not move to the last row"
key Home
becomes "$first" || fail "Home did not come back to the first row"
type_text v
moved_on "$first" "$last" >/dev/null || fail "typing v did not jump to ViewerGo"
key Home Page_Down
moved_on "$first" "$last" >/dev/null || fail "Page Down did not move a page on"
key Page_Up
becomes "$first" || fail "Page Up did not come back to the first row"
key alt+s
moved_on "$first" >/dev/null || fail "Alt+S did not sort the list"
key Escape
titled 'KORVEX Remote' || fail "Escape closed the window"
key alt+c Down
becomes "$first" || fail "Alt+C did not search again (the unsorted list, nothing selected)"
[[ -z $picture ]] || { xdotool mousemove 1000 700; shot >/dev/null; cp "$work"/shots/*.png "$picture"; }

key shift+Tab shift+Tab shift+Tab ctrl+a
type_text qqzzx
expect_box remote Return Return
expect_box remote Escape alt+c
titled 'KORVEX Remote' || fail "closing the box closed the window"

key alt+i
wait_for eval '! kill -0 "$app" 2>/dev/null' || fail "Alt+I did not close the program"
code=0
wait "$app" || code=$?
[[ $code -eq 0 ]] || fail "the program ended with exit code $code"
value=$(tr -d '\0' <"$key_value" 2>/dev/null) || fail "no value '$key_value'"
[[ $value == /opt/korvex-remote/ ]] || fail "'Install Path' holds '$value'"
echo "used the window under $mode: search, list keys, type-ahead, Alt+S, Alt+C, boxes, Alt+I"
