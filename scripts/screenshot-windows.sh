#!/usr/bin/env bash
# Makes docs/screenshot-windows.png and docs/screenshot-windows-144dpi.png: the 64-bit remote.exe
# under Wine on a virtual display at 96 and at 144 pixels per inch (Wine's LogPixels), with the
# sample catalogue, after a search for "edit" with the fourth row selected (as the Linux
# screenshot shows it). There is no window manager, so Wine draws the window's frame itself, in
# a prefix of its own. Needs what scripts/install-deps.sh installs, ImageMagick (import) and, for
# the title bar's buttons, fonts-wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# shellcheck source=scripts/lib/fail.sh
source scripts/lib/fail.sh
command -v import >/dev/null || fail "needs ImageMagick's import"
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 --target remote -j2

# shellcheck source=scripts/lib/xvfb.sh
source scripts/lib/xvfb.sh
prefix=$work/prefix
wine=scripts/windows/wine.sh
trap 'bash "$wine" --stop "$prefix"; cleanup' EXIT
start_xvfb 1600x1200x24

"$wine" "$prefix" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null
WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -w
# Marlett draws the title bar's buttons; this Wine does not look in fonts-wine by itself.
if [[ -f /usr/share/wine/fonts/marlett.ttf ]]; then
    cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/"
fi

cp build-windows-x64/bin/remote.exe data/lista.dat "$work/"
# shot DPI FILE
shot() {
    "$wine" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >/dev/null
    "$wine" "$prefix" "$work/remote.exe" &
    program=$!
    window=$(timeout 60 xdotool search --sync --name '^KORVEX Remote$' | head -n 1)
    sleep 1
    xdotool type --window "$window" --delay 30 edit
    xdotool key --window "$window" Return Tab Tab Tab Down Down Down Down
    sleep 1

    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "$2"
    xdotool key --window "$window" alt+i
    wait "$program"
    echo "screenshot-windows: wrote $2 (${WIDTH}x${HEIGHT})"
}
shot 96 docs/screenshot-windows.png
shot 144 docs/screenshot-windows-144dpi.png
