# Sourced by the scripts that need a display of their own. Gives them $work, a fresh temporary
# folder, and start_xvfb SCREEN [XVFB-OPTION...] (for instance 1024x768x24), which starts Xvfb on a
# free display and exports DISPLAY. On exit the program in $app (if a script set it) and Xvfb are stopped and
# $work is removed.
# shellcheck source=scripts/lib/fail.sh
source "$(dirname "${BASH_SOURCE[0]}")/fail.sh"
work=$(mktemp -d)
cleanup() {
    [[ -n "${app:-}" ]] && kill "$app" 2>/dev/null || true
    [[ -n "${xserver:-}" ]] && kill "$xserver" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1" "${@:2}" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xserver=$!
    for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
    [[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(cat "$work/display")" XDG_RUNTIME_DIR=$work/runtime
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# After the program in $app was asked to close (the first argument says how), waits up to 10 s for it to end and
# fails unless it ended with exit code 0; its output is in $work/app.log.
expect_clean_exit() {
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    ! kill -0 "$app" 2>/dev/null || fail "$1 did not close the program"
    local code=0
    wait "$app" || code=$?
    app=
    ((code == 0)) || fail "exit code $code: $(cat "$work/app.log")"
}
