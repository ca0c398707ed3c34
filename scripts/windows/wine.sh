#!/usr/bin/env bash
# Runs a Windows program under Debian's 64-bit Wine in a private prefix:
#   [WINE32=DIR] wine.sh PREFIX [PROGRAM [ARGUMENTS...]]
#   wine.sh --stop PREFIX
# The prefix is made on first use (one wineboot, guarded against parallel tests) and carries a
# CD-ROM drive D: besides the fixed C:, so a program can be tried as started from a CD. Without a
# program the prefix is only made.
# Only 64-bit programs start, unless WINE32 names the folder of the 32-bit side of Wine
# (scripts/windows/wine32.sh DIR, which this script runs when the folder is not made yet): then the
# prefixes this script makes are as on 64-bit Windows, with the 32-bit DLLs too, and 32-bit
# programs start in 32-bit Wine processes under emulation.
# --stop ends the prefix's session, its programs too, and returns once the server is gone for
# good, so the prefix can be removed or copied; a prefix with no session is left as it is.
set -euo pipefail

if (($# < 1)) || [[ $1 == --stop && $# != 2 ]]; then
    echo "usage: $0 PREFIX [PROGRAM [ARGUMENTS...]] | $0 --stop PREFIX" >&2
    exit 2
fi
if [[ $1 == --stop ]]; then
    WINEPREFIX=$(realpath -m "$2")
    export WINEPREFIX
    # A program that was starting as the server went may start a new one: end that too, until
    # the prefix stays without a server for a second.
    for _ in $(seq 10); do
        /usr/lib/wine/wineserver64 -k 2>/dev/null || true
        /usr/lib/wine/wineserver64 -w 2>/dev/null || true
        sleep 1
        if ! /usr/lib/wine/wineserver64 -k0 2>/dev/null; then
            # The session's watcher (end_when_idle, which holds this lock) looks at the prefix
            # until it sees the server gone; its look writes into the prefix.
            flock -w 30 "$WINEPREFIX.watch" true && exit 0
            echo "$0: the watcher of the Wine session of $WINEPREFIX did not end" >&2
            exit 1
        fi
    done
    echo "$0: the Wine session of $WINEPREFIX keeps starting again" >&2
    exit 1
fi
prefix=$(realpath -m "$1")
shift

export WINEPREFIX=$prefix
if [[ -n ${WINE32:-} ]]; then
    bash "$(dirname "$0")/wine32.sh" "$WINE32"
    export WINELOADER=$(realpath -m "$WINE32")/wine64/usr/lib/wine/wine64
else
    export WINELOADER=/usr/lib/wine/wine64
fi
export WINESERVER=/usr/lib/wine/wineserver64
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and asking for them would stop a headless run. No
# menu builder: it would copy the installer's Start-menu entries into the Linux desktop's menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64

# Ends the session of the prefix once no program has held its lock for 15 s, checked every 5 s;
# the server is gone before the lock is let go, so no program joins it as it ends.
# It runs holding PREFIX.watch, so that --stop can wait for its last look at the prefix.
end_when_idle() {
    local idle=0
    while sleep 5 && "$WINESERVER" -k0 2>/dev/null; do
        if ! flock -n -x "$1.session" true; then
            idle=0
        elif ((++idle >= 3)); then
            flock -n -x "$1.session" sh -c '"$WINESERVER" -k; "$WINESERVER" -w; exit 0' && return
            idle=0
        fi
    done
}

if [[ ! -f $prefix/.ready ]]; then
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$prefix.lock"
    flock 9
    if [[ ! -f $prefix/.ready ]]; then
        rm -rf "$prefix"
        # Wine's own words are kept beside the prefix, for when making it fails.
        if ! "$WINELOADER" wineboot -i >"$prefix.log" 2>&1; then
            echo "$0: could not make the Wine prefix $prefix:" >&2
            tail -n 20 "$prefix.log" >&2
            exit 1
        fi
        mkdir -p "$prefix/cdrom"
        ln -sfn ../cdrom "$prefix/dosdevices/d:"
        "$WINELOADER" reg add 'HKLM\Software\Wine\Drives' /v d: /d cdrom /f >/dev/null 2>&1
        # The drive table is read when Wine's services start: stop them so the next program
        # sees D: as a CD-ROM.
        "$WINESERVER" -w
        [[ -z ${WINE32:-} ]] || touch "$prefix/.wine32"
        touch "$prefix/.ready"
    fi
    exec 9>&-
fi
if [[ -n ${WINE32:-} && ! -f $prefix/.wine32 ]]; then
    echo "$0: $prefix was made without the 32-bit side of Wine; remove it to have it made again" >&2
    exit 1
fi

if (($#)); then
    # A program joins the running Wine session (the server and Wine's own services) or starts
    # one. Started by the program under test, the session would keep that program's output open,
    # and whoever reads it (CTest) waiting, until the session ends; so a session is started here
    # with no output to keep, and outlives its last program long enough for the next test.
    # Wine's own way of ending an idle session, a server that quits some seconds after its last
    # program, races with a program that connects at that moment: it dies with "wine client
    # error: recvmsg: Connection reset by peer". So the session is ended here instead, under a
    # lock that every program holds, shared, while it runs.
    exec 8>"$prefix.session"
    flock -s 8
    exec 9>"$prefix.lock"
    flock 9
    if ! "$WINESERVER" -k0 2>/dev/null; then
        "$WINESERVER" -p600 </dev/null >/dev/null 2>&1 8>&- 9>&- || true
        "$WINELOADER" wineboot --init </dev/null >/dev/null 2>&1 8>&- 9>&- || true
        export -f end_when_idle
        setsid -f flock "$prefix.watch" bash -c 'end_when_idle "$1"' end_when_idle "$prefix" \
            </dev/null >/dev/null 2>&1 8>&- 9>&-
    fi
    exec 9>&-
    code=0
    "$WINELOADER" "$@" 8>&- || code=$?
    exit "$code"
fi
