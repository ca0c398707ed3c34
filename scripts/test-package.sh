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

# Other versions of the same package, made from this one. An earlier version with a shorter
# sample, so that each step shows whether it replaced an unchanged sample and kept everything else:
# in this package's layout ("new"), and in the layout of the packages before it ("old"), which
# shipped the sample as lista.dat and had only the postinst and postrm below. And a later version
# whose unpack fails for real: it brings a file that another installed package ("the holder")
# already holds, so dpkg stops the upgrade after preinst and undoes it.
version=$(dpkg-deb -f "$deb" Version)
held=/usr/share/korvex-remote-holder/held
# repack TREE VERSION DEB: builds the package in TREE as VERSION, with its md5sums made anew.
repack() {
    sed -i "s/^Version: .*/Version: $2/" "$1/DEBIAN/control"
    (cd "$1" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z \
        | xargs -0 md5sum >DEBIAN/md5sums)
    dpkg-deb -b "$1" "$3" >/dev/null
}
earlier_sample=$work/earlier-sample.dat
head -n 100 data/lista.dat >"$earlier_sample"
for layout in new old; do
    tree=$work/earlier-$layout
    dpkg-deb -R "$deb" "$tree"
    cp "$earlier_sample" "$tree${folder}lista.dat.sample"
    if [[ $layout == old ]]; then
        mv "$tree${folder}lista.dat.sample" "$tree$catalogue"
        rm "$tree/DEBIAN/preinst" "$tree/DEBIAN/prerm"
        cat >"$tree/DEBIAN/postinst" <<'EOF'
#!/bin/sh
set -e

if [ "$1" = configure ]; then
    mkdir -p /var/lib/registry/HKEY_LOCAL_MACHINE/Software/Pellandor
fi

exit 0
EOF
        cat >"$tree/DEBIAN/postrm" <<'EOF'
#!/bin/sh
set -e

if [ "$1" = purge ]; then
    registry=/var/lib/registry
    rm -f "$registry/HKEY_LOCAL_MACHINE/Software/Pellandor/Install Path"
    for folder in HKEY_LOCAL_MACHINE/Software/Pellandor HKEY_LOCAL_MACHINE/Software \
        HKEY_LOCAL_MACHINE ""; do
        rmdir "$registry/$folder" 2>/dev/null || break
    done
fi

exit 0
EOF
    fi
    repack "$tree" 0.99.3.0 "$work/earlier-$layout.deb"
done
tree=$work/failing
dpkg-deb -R "$deb" "$tree"
mkdir -p "$tree$(dirname "$held")"
echo held >"$tree$held"
repack "$tree" "$version.1" "$work/failing.deb"
tree=$work/holder
mkdir -p "$tree/DEBIAN" "$tree$(dirname "$held")"
echo held >"$tree$held"
printf '%s\n' "Package: korvex-remote-holder" "Version: 1" "Architecture: all" \
    "Maintainer: nobody <nobody@pellandor.example>" \
    "Description: holds a file that a later version of korvex-remote brings" >"$tree/DEBIAN/control"
dpkg-deb -b "$tree" "$work/holder.deb" >/dev/null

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

# What stands at PATH, as the user would tell it apart: nothing, a file and its bytes, a link, its
# target and the target's bytes, or a folder (the same one: its inode) and what it holds.
state_of() {
    if [[ -L $1 ]]; then
        echo "link to $(readlink "$1"), holding $(md5sum <"$1" | cut -d ' ' -f 1)"
    elif [[ -d $1 ]]; then
        echo "folder $(stat -c %i "$1") holding $(cd "$1" && find . -type f -exec md5sum {} + | sort)"
    elif [[ -f $1 ]]; then
        echo "file holding $(md5sum <"$1" | cut -d ' ' -f 1)"
    elif [[ -e $1 ]]; then
        stat -c %F "$1"
    else
        echo none
    fi
}

# check STEP VERSION SAMPLE: after STEP the package is installed in VERSION (or not at all for
# "none"); the catalogue is as the user left it, or for the sample row the file SAMPLE (or nothing
# for "none"); nothing was left aside; and another product's data, if there was any, is untouched.
check() {
    local status expected actual
    status=$(dpkg-query -W -f='${Status} ${Version}' "$package" 2>/dev/null || true)
    case $2 in
    none) [[ ! $status =~ ' installed ' ]] || fail "after $1 the package is still installed: $status" ;;
    *) [[ $status == "install ok installed $2" ]] || fail "after $1 the package is '$status', not $2" ;;
    esac
    if [[ $mine == sample ]]; then
        expected=none
        [[ $3 == none ]] || expected=$(state_of "$3")
    else
        expected=$mine_state
    fi
    actual=$(state_of "$catalogue")
    [[ "$actual" == "$expected" ]] \
        || fail "after $1 the catalogue $catalogue is a $actual instead of a $expected"
    [[ ! -e $catalogue.kept && ! -L $catalogue.kept ]] || fail "$1 left $catalogue.kept"
    [[ $shared == no ]] || others_intact "$1"
}

# Every step through apt, which waits while another program uses dpkg; its output goes to
# $work/dpkg.log.
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y --no-install-recommends \
        "$@" >"$work/dpkg.log" 2>&1
}
# step STEP ARGUMENTS...: apt-get ARGUMENTS..., which must succeed.
step() {
    local name=$1
    shift
    apt_get "$@" || { cat "$work/dpkg.log"; fail "$name failed"; }
}

# install_step STEP DEB VERSION SAMPLE: installs DEB, whichever version is installed, and checks
# what it leaves; the installed program then runs with that catalogue.
install_step() {
    step "$1" install --reinstall --allow-downgrades "$2"
    check "$1" "$3" "$4"
    use_program
}

# fail_upgrade STEP VERSION SAMPLE: the upgrade to the later version stops during its unpack, on the
# file the holder holds; afterwards VERSION is installed as it was and runs with the catalogue.
fail_upgrade() {
    step "installing the holder" install "$work/holder.deb"
    if apt_get install "$work/failing.deb"; then
        fail "$1 did not fail"
    fi
    grep -q "trying to overwrite '$held'" "$work/dpkg.log" \
        || { cat "$work/dpkg.log"; fail "$1 failed, but not during its unpack"; }
    step "purging the holder" purge korvex-remote-holder
    check "$1" "$2" "$3"
    use_program
}

# Boxes are captioned "Error" (no catalogue) or with the application title "remote".
box() { xdotool search --name '^(Error|remote)$' 2>/dev/null | head -n 1; }
# dismiss CAPTION WHY: waits for the box captioned CAPTION, presses Enter in it, and waits for it
# to close.
dismiss() {
    local found
    found=$(timeout 10 xdotool search --sync --name "^$1\$" | head -n 1) || fail "no box $2"
    xdotool windowfocus --sync "$found" key Return
    for _ in $(seq 50); do [[ -z "$(box)" ]] && break; sleep 0.1; done
}

# Starts the installed program from its link and searches a name the catalogue holds and one it
# does not (with a folder in the catalogue's place, the missing catalogue's message comes instead),
# closes the window, and checks the install path it recorded.
use_program() {
    rm -f "$key/Install Path"
    (cd / && exec "$program") >"$work/app.log" 2>&1 &
    app=$!
    local window value
    window=$(timeout 20 xdotool search --sync --name '^KORVEX Remote$' | head -n 1) \
        || fail "no window titled 'KORVEX Remote' appeared: $(cat "$work/app.log")"
    xdotool windowfocus --sync "$window"
    xdotool type --delay 20 edit
    xdotool key Return
    if [[ $mine == folder ]]; then
        dismiss Error "'Error' for the missing catalogue with a folder in its place"
    else
        sleep 1
        [[ -z "$(box)" ]] || fail "a search for a name in the catalogue raised a message box"
        xdotool key ctrl+a
        xdotool type --delay 20 qqzzx
        xdotool key Return
        dismiss remote "'not found', captioned with the application title, after a search for qqzzx"
    fi
    xdotool windowfocus --sync "$window" key alt+i
    expect_clean_exit Alt+I
    value=$(tr -d '\0' <"$key/Install Path" 2>/dev/null) || fail "no value 'Install Path' in $key"
    [[ "$value" == "$folder" ]] || fail "'Install Path' holds '$value' instead of '$folder'"
    [[ "$(tail -c 1 "$key/Install Path" | od -An -tx1 | tr -d ' ')" == 00 ]] \
        || fail "'Install Path' is not zero-terminated"
}

# Takes away whatever an earlier run left: our package, the holder, and a catalogue of a row's own.
clean_host() {
    local name
    for name in "$package" korvex-remote-holder; do
        if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q installed; then
            step "purging $name" purge "$name"
        fi
    done
    rm -rf "$catalogue" "$catalogue.kept"
    rmdir "$folder" 2>/dev/null || true
}

# A file equal to this version's sample, for the row whose catalogue is a link to it.
linked=$work/linked-catalogue.dat
cp data/lista.dat "$linked"
sample=$PWD/data/lista.dat

# One run per row: what stands in the catalogue's place before the package is first installed
# (nothing, so that the package puts its sample there; a catalogue of the user's own; a link to a
# file equal to the sample; a folder), and whether the maker's key is there already, shared with
# another product. Each run goes through every step dpkg takes with the catalogue, between this
# version, an earlier one of this layout and one of the earlier layout.
for row in "sample no" "own yes" "link yes" "folder no"; do
    read -r mine shared <<<"$row"
    echo "== catalogue: $mine, maker's key shared: $shared"

    clean_host
    unshare_key
    if [[ $shared == yes ]]; then
        share_key
    elif [[ -e $key ]]; then
        fail "$key is there already; this test needs a machine without the maker's key"
    fi
    case $mine in
    own) mkdir -p "$folder" && cp "$own" "$catalogue" ;;
    link) mkdir -p "$folder" && ln -s "$linked" "$catalogue" ;;
    folder) mkdir -p "$catalogue" && echo 'not a catalogue' >"$catalogue/note.txt" ;;
    esac
    mine_state=$(state_of "$catalogue")
    # Everything the package and its scripts may create that is not there yet; after the purge
    # none of it may be left.
    new=()
    while read -r path; do
        [[ -e "$path" || -L "$path" ]] || new+=("$path")
    done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$'
        printf '%s\n' "$catalogue" "$registry" "$registry/HKEY_LOCAL_MACHINE" \
            "$registry/HKEY_LOCAL_MACHINE/Software" "$key" "$key/Install Path")

    install_step "the fresh install" "$deb" "$version" "$sample"
    [[ -d "$key" ]] || fail "the install did not create the key folder $key"
    [[ "$(readlink "$program")" == "${folder}remote" ]] \
        || fail "$program does not lead to ${folder}remote"
    # Debian 12 builds nothing with control-flow protection: its own start-up files carry no
    # such marking, so no program linked here can.
    hardening-check --nocfprotection "${folder}remote" >"$work/hardening" \
        || { cat "$work/hardening"; fail "hardening-check finds the installed program not hardened"; }
    desktop-file-validate /usr/share/applications/ro.pellandor.KorvexRemote.desktop
    appstreamcli validate --no-net /usr/share/metainfo/ro.pellandor.KorvexRemote.metainfo.xml

    install_step "the downgrade to an earlier version" "$work/earlier-new.deb" 0.99.3.0 "$earlier_sample"
    install_step "the upgrade" "$deb" "$version" "$sample"
    install_step "the reinstall" "$deb" "$version" "$sample"
    fail_upgrade "the failed upgrade" "$version" "$sample"
    install_step "the downgrade to the earlier layout" "$work/earlier-old.deb" 0.99.3.0 "$earlier_sample"
    fail_upgrade "the failed upgrade from the earlier layout" 0.99.3.0 "$earlier_sample"
    install_step "the upgrade from the earlier layout" "$deb" "$version" "$sample"

    step "the removal" remove "$package"
    check "the removal" none none
    step "the purge" purge "$package"
    [[ $mine == folder ]] || mine_state=none
    check "the purge" none none
    for path in "${new[@]}"; do
        [[ -e "$path" || -L "$path" ]] && fail "$path is left after the purge"
    done
done

clean_host
unshare_key
echo "package test passed: $(basename "$deb") installs, upgrades, reinstalls, downgrades (also to" \
    "the layout that shipped lista.dat), survives a failed upgrade, removes and purges keeping the" \
    "user's catalogue (a file, a link, a folder) and the maker's other data, runs from $program" \
    "and records $folder"
