#!/usr/bin/env bash
# Runs the announcement case of the accessibility test where a screen reader would hear it: on
# the X platform, with Qt's AT-SPI bridge connected to an accessibility bus on a private D-Bus
# session. A skip (no bridge came up) counts as a failure here.
set -euo pipefail
test_binary=$1

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
start_xvfb 1024x768x24
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x "$launcher" ]] || { echo "FAIL: $launcher not found (package at-spi2-core)" >&2; exit 1; }

dbus-run-session -- bash -c '
    "$1" >"$3/launcher.log" 2>&1 &
    launcher=$!
    trap "kill $launcher" EXIT
    "$2" detailLabelsAnnounceChanges' _ "$launcher" "$test_binary" "$work" 2>&1 | tee "$work/out"
[[ ${PIPESTATUS[0]} -eq 0 ]] || exit 1
if grep -q '^SKIP' "$work/out"; then
    echo "FAIL: the accessibility bridge did not start: $(cat "$work/launcher.log")" >&2
    exit 1
fi
