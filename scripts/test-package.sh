#!/usr/bin/env bash
# The Debian package as a user gets it (as root, on a machine that may be changed): build it,
# check it with lintian, hardening-check and the launcher and metainfo validators, then use it as
# users do, with the sample catalogue and a machine without the maker's registry key, and with a
# catalogue of the user's own and a key that another product shares: install an earlier version
# (also one in the layout of the packages before this one), upgrade to this one, start the
# installed program from its link in a real X server (Xvfb) and use it, reinstall, remove,
# install again and purge. After each step the catalogue must be the one the user had (or this
# version's sample), the other product's data untouched, and after the purge nothing of ours may
# be left.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "FAIL: $*" >&2; exit 1; }
package=korvex-remote
program=/usr/bin/korvex-remote
folder=/opt/korvex-remote/
catalogue=${folder}lista.dat
registry=/var/lib/registry
key=$registry/HKEY_LOCAL_MACHINE/Software/Pellandor
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }

deb=$(bash scripts/package.sh | tail -n 1) # installs the checkers too (install-deps.sh)
deb=$(realpath "$deb")
echo "== $deb"

echo "== lintian"
findings=$(lintian --fail-on error --display-info "$deb" 2>&1) || { echo "$findings"; fail "lintian reports errors"; }
grep -v 'running with root privileges' <<<"$findings" || true
if grep -q 'hardening-' <<<"$findings"; then
    fail "lintian finds the program built without Debian's hardening"
fi

# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
start_xvfb 1024x768x24

# The same package as an earlier version with a shorter sample, so that an upgrade shows whether
# it replaced an unchanged sample and kept a changed catalogue: in this package's layout ("new"),
# and in the layout of the packages before it ("old"), which shipped the sample as lista.dat.
earlier_sample=$work/earlier-sample.dat
head -n 100 data/lista.dat >"$earlier_sample"
for layout in new old; do
    tree=$work/earlier-$layout
    dpkg-deb -R "$deb" "$tree"
    sed -i 's/^Version: .*/Version: 0.99.3.0/' "$tree/DEBIAN/control"
    cp "$earlier_sample" "$tree${folder}lista.dat.sample"
    [[ $layout == new ]] || mv "$tree${folder}lista.dat.sample" "$tree$catalogue"
    (cd "$tree" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z \
        | xargs -0 md5sum >DEBIAN/md5sums)
    dpkg-deb -b "$tree" "$work/earlier-$layout.deb" >/dev/null
done

# A catalogue of the user's own in place of the sample.
own=$work/own.dat
printf '[05/2026]Utilitare\tEditorul casei\tEditorul de texte al biroului\t;\r\n' >"$own"

# Another product's value and key under the maker's key, as files holding their zero byte.
other_value="$key/Shared Setting"
other_key=$key/OtherProduct
share_key() {
    mkdir -p "$other_key"
    printf 'keep me\0' >"$other_value"
    printf 'ABCD-1234\0' >"$other_key/Licence"
}
# Takes away what share_key made (also after a failed run), and the registry folders it leaves
# empty.
unshare_key() {
    rm -f "$other_value" "$other_key/Licence"
    local folder
    for folder in "$other_key" "$key" "$registry/HKEY_LOCAL_MACHINE/Software" \
        "$registry/HKEY_LOCAL_MACHINE" "$registry"; do
        rmdir "$folder" 2>/dev/null || break
    done
}
others_intact() {
    [[ "$(tr -d '\0' <"$other_value" 2>/dev/null)" == 'keep me' ]] \
        || fail "$1 changed or removed the other product's value $other_value"
    [[ "$(tr -d '\0' <"$other_key/Licence" 2>/dev/null)" == ABCD-1234 ]] \
        || fail "$1 changed or removed the other product's key $other_key"
}

# check STEP EXPECTED: after STEP the catalogue is the file EXPECTED, or absent for "none"; and
# another product's data, if there was any, is untouched.
check() {
    if [[ $2 == none ]]; then
        [[ ! -e $catalogue ]] || fail "$1 left the catalogue $catalogue"
    else
        cmp -s "$catalogue" "$2" || fail "after $1 $catalogue is not $(basename "$2")"
    fi
    [[ $shared == no ]] || others_intact "$1"
}

# Boxes are captioned "Error" (no catalogue) or with the application title "remote".
box() { xdotool search --name '^(Error|remote)$' 2>/dev/null | head -n 1; }

# Starts the installed program from its link, searches a name the catalogue holds and one it does
# not, closes the window, and checks the install path it recorded.
use_program() {
    rm -f "$key/Install Path"
    (cd / && exec "$program") >"$work/app.log" 2>&1 &
    app=$!
    local window notFound value
    window=$(timeout 20 xdotool search --sync --name '^KORVEX Remote$' | head -n 1) \
        || fail "no window titled 'KORVEX Remote' appeared: $(cat "$work/app.log")"
    xdotool windowfocus --sync "$window"
    xdotool type --delay 20 edit
    xdotool key Return
    sleep 1
    [[ -z "$(box)" ]] || fail "a search for a name in the catalogue raised a message box"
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
}

# One run per row: whether the user puts a catalogue of their own in place of the earlier
# version's sample, whether the maker's key is there already, shared with another product, and
# the earlier version's layout.
for row in "sample no new" "own yes new" "own yes old"; do
    read -r mine shared layout <<<"$row"
    echo "== catalogue: $mine, maker's key shared: $shared, upgrade from the $layout layout"

    # A package left from an earlier run would hide what this one installs and leaves.
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
        apt_get purge -y "$package" >/dev/null
    fi
    unshare_key
    if [[ $shared == yes ]]; then
        share_key
    elif [[ -e $key ]]; then
        fail "$key is there already; this test needs a machine without the maker's key"
    fi
    # Everything the package and its scripts may create that is not there yet; after the purge
    # none of it may be left.
    new=()
    while read -r path; do
        [[ -e "$path" || -L "$path" ]] || new+=("$path")
    done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$'
        printf '%s\n' "$catalogue" "$registry" "$registry/HKEY_LOCAL_MACHINE" \
            "$registry/HKEY_LOCAL_MACHINE/Software" "$key" "$key/Install Path")

    apt_get install -y --no-install-recommends "$work/earlier-$layout.deb" >/dev/null
    check "installing the earlier version" "$earlier_sample"
    [[ -d "$key" ]] || fail "the install did not create the key folder $key"
    if [[ $mine == own ]]; then
        cp "$own" "$catalogue"
        expected=$own
    else
        expected=$PWD/data/lista.dat
    fi

    apt_get install -y --no-install-recommends "$deb" >/dev/null
    check "the upgrade" "$expected"
    [[ "$(readlink "$program")" == "${folder}remote" ]] \
        || fail "$program does not lead to ${folder}remote"
    # Debian 12 builds nothing with control-flow protection: its own start-up files carry no
    # such marking, so no program linked here can.
    hardening-check --nocfprotection "${folder}remote" >"$work/hardening" \
        || { cat "$work/hardening"; fail "hardening-check finds the installed program not hardened"; }
    desktop-file-validate /usr/share/applications/ro.pellandor.KorvexRemote.desktop
    appstreamcli validate --no-net /usr/share/metainfo/ro.pellandor.KorvexRemote.metainfo.xml
    use_program
    apt_get install -y --reinstall --no-install-recommends "$deb" >/dev/null
    check "the reinstall" "$expected"

    apt_get remove -y "$package" >/dev/null
    check "the removal" "$([[ $mine == own ]] && echo "$own" || echo none)"
    apt_get install -y --no-install-recommends "$deb" >/dev/null
    check "installing again" "$expected"

    apt_get purge -y "$package" >/dev/null
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'installed' \
        && fail "the package is still installed"
    check "the purge" none
    for path in "${new[@]}"; do
        [[ -e "$path" || -L "$path" ]] && fail "$path is left after the purge"
    done
done

unshare_key
echo "package test passed: $(basename "$deb") upgrades, reinstalls, removes and purges keeping the" \
    "user's catalogue and the maker's other data, runs from $program and records $folder"
