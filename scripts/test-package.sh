#!/usr/bin/env bash
# The Debian package as a user gets it (as root, on a machine that may be changed): build it,
# check it with lintian and the launcher and metainfo validators, install it with apt, start
# the installed program from its link in a real X server (Xvfb) and use it, check the install
# path it recorded, then purge the package and check that nothing of it is left.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "FAIL: $*" >&2; exit 1; }
package=korvex-remote
program=/usr/bin/korvex-remote
folder=/opt/korvex-remote/
registry=/var/lib/registry
key=$registry/HKEY_LOCAL_MACHINE/Software/Pellandor
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

deb=$(bash scripts/package.sh | tail -n 1) # installs the checkers too (install-deps.sh)
deb=$(realpath "$deb")
echo "== $deb"

echo "== lintian"
findings=$(lintian --fail-on error --display-info "$deb" 2>&1) || { echo "$findings"; fail "lintian reports errors"; }
grep -v 'running with root privileges' <<<"$findings" || true

# A package left from an earlier run would hide what this one installs and leaves.
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
    apt_get purge -y "$package" >/dev/null
fi
# Everything the package and its scripts may create that is not there yet; after the purge none
# of it may be left.
new=()
while read -r path; do
    [[ -e "$path" || -L "$path" ]] || new+=("$path")
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$'
    printf '%s\n' "$registry" "$registry/HKEY_LOCAL_MACHINE" \
        "$registry/HKEY_LOCAL_MACHINE/Software" "$key" "$key/Install Path")

echo "== apt-get install"
apt_get install -y --no-install-recommends "$deb" >/dev/null
[[ "$(readlink "$program")" == "${folder}remote" ]] || fail "$program does not lead to ${folder}remote"
[[ -f "${folder}lista.dat" ]] || fail "no sample catalogue in $folder"
[[ -d "$key" ]] || fail "the install did not create the key folder $key"

echo "== validators"
desktop-file-validate /usr/share/applications/ro.pellandor.KorvexRemote.desktop
appstreamcli validate --no-net /usr/share/metainfo/ro.pellandor.KorvexRemote.metainfo.xml

echo "== $program in Xvfb"
# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
start_xvfb 1024x768x24
rm -f "$key/Install Path"

(cd / && exec "$program") >"$work/app.log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --name '^KORVEX Remote$' | head -n 1) \
    || fail "no window titled 'KORVEX Remote' appeared: $(cat "$work/app.log")"
# Boxes are captioned "Error" (no catalogue) or with the application title "remote".
box() { xdotool search --name '^(Error|remote)$' 2>/dev/null | head -n 1; }
xdotool windowfocus --sync "$window"
xdotool type --delay 20 edit
xdotool key Return
sleep 1
[[ -z "$(box)" ]] || fail "a search for a name in the sample catalogue raised a message box"
xdotool key ctrl+a
xdotool type --delay 20 qqzzx
xdotool key Return
notFound=$(timeout 10 xdotool search --sync --name '^remote$' | head -n 1) \
    || fail "no 'not found' box, captioned with the application title, after a search for qqzzx"
xdotool windowfocus --sync "$notFound" key Return
for _ in $(seq 50); do [[ -z "$(box)" ]] && break; sleep 0.1; done
xdotool windowfocus --sync "$window" key alt+i
expect_clean_exit Alt+I
value=$(tr -d '\0' <"$key/Install Path" 2>/dev/null) || fail "no value 'Install Path' in $key"
[[ "$value" == "$folder" ]] || fail "'Install Path' holds '$value' instead of '$folder'"
[[ "$(tail -c 1 "$key/Install Path" | od -An -tx1 | tr -d ' ')" == 00 ]] \
    || fail "'Install Path' is not zero-terminated"

echo "== apt-get purge"
apt_get purge -y "$package" >/dev/null
dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'installed' \
    && fail "the package is still installed"
for path in "${new[@]}"; do
    [[ -e "$path" || -L "$path" ]] && fail "$path is left after the purge"
done
echo "package test passed: $(basename "$deb") installs, runs from $program, records $folder, purges clean"
