#!/usr/bin/env bash
# Makes the README's pictures from the bundled sample catalogue, with the program driven by
# keys in a real X server (Xvfb):
#   docs/screenshot.png         a search in names and descriptions, one program selected
#   docs/screenshot-scale2.png  the same at scale factor 2 (QT_SCALE_FACTOR=2)
#   docs/not-found.png          the message of a search that finds nothing
# Usage: bash scripts/screenshots.sh   (as root on a fresh Debian machine; installs what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/lib/fail.sh
source scripts/lib/fail.sh
bash scripts/install-deps.sh
command -v import >/dev/null || {
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends imagemagick
}
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target remote

# shellcheck source=scripts/lib/xvfb.sh
source scripts/lib/xvfb.sh
start_xvfb 1600x1200x24

# Starts the program at the given scale and leaves its window focused in $window.
start() {
    QT_SCALE_FACTOR=$1 build/bin/remote >"$work/app.log" 2>&1 &
    app=$!
    window=$(timeout 20 xdotool search --sync --name '^KORVEX Remote$' | head -n 1) \
        || fail "no window appeared: $(cat "$work/app.log")"
    xdotool windowfocus --sync "$window"
    sleep 0.5
}
stop() {
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
}
keys() {
    xdotool key --delay 50 "$@"
    sleep 0.5
}
# The window's own pixels, without time stamps, so unchanged pictures stay byte for byte alike.
shoot() { import -window "$1" -strip "$2"; }

# "editor" in names and descriptions; Tab, Tab reach the check box, Tab the list, whose first
# Down selects its first row.
search_and_select() {
    xdotool type --delay 30 editor
    keys Tab Tab space Return Tab Down Down
}

start 1
search_and_select
shoot "$window" docs/screenshot.png
stop

start 2
search_and_select
shoot "$window" docs/screenshot-scale2.png
stop

start 1
xdotool type --delay 30 qqzzx
keys Return
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^remote$' | head -n 1) || fail "no message box"
sleep 0.5
shoot "$box" docs/not-found.png
keys Return
stop

identify docs/screenshot.png docs/screenshot-scale2.png docs/not-found.png
