#!/usr/bin/env bash
# The steps of the Debian 12 rows (tests/system/package/test_steps.py), run inside a fresh root of
# the row's own (as root) from the folder that holds the package's versions:
#   steps.sh ROW-FILE
# sources ROW-FILE, the row's steps as calls of the functions below. A row either begins with
# `begin` (what stands in the catalogue's place, whether the maker's key is shared with another
# product, whether the user makes a lista.dat.kept of their own) and a `fresh_install`, then goes
# through install, upgrade, downgrade, reinstall, removal and purge steps, or is one of the rows of
# their own (row_...), with a catalogue of the user's and without the maker's key. After each step
# the installed program is started from its link in a real X server (Xvfb) and used; the
# catalogue must be the one the user had (or the installed version's sample), a lista.dat.kept of
# the user's untouched, the other product's data too, and after the purge nothing of ours left.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

package=korvex-remote
program=/usr/bin/korvex-remote
folder=/opt/korvex-remote/
catalogue=${folder}lista.dat
aside=/var/lib/korvex-remote
registry=/var/lib/registry
key=$registry/HKEY_LOCAL_MACHINE/Software/Pellandor
deb=$here/korvex-remote.deb
version=$(dpkg-deb -f "$deb" Version)
earlier_version=$(dpkg-deb -f "$here/earlier.deb" Version)
# The version of every package before this one, whatever its layout and maintainer scripts.
released_version=$(dpkg-deb -f "$here/old.deb" Version)
sample=$here/sample.dat
earlier_sample=$here/earlier-sample.dat
held=/usr/share/korvex-remote-holder/held

# shellcheck source=scripts/lib/xvfb.sh
source "$here/xvfb.sh"
start_xvfb 1024x768x24

# A catalogue of the user's own in place of the sample, and a file of theirs that happens to be
# named lista.dat.kept.
own=$work/own.dat
printf '[05/2026]Utilitare\tEditorul casei\tEditorul de texte al biroului\t;\r\n' >"$own"
users_kept=$work/users-kept.dat
printf '[06/2026]Jocuri\tSahul casei\tCopia de rezerva a utilizatorului\t;\r\n' >"$users_kept"

# Another product's value and key under the maker's key, as files holding their zero byte.
other_value="$key/Shared Setting"
other_key=$key/OtherProduct
share_key() {
    mkdir -p "$other_key"
    printf 'keep me\0' >"$other_value"
    printf 'ABCD-1234\0' >"$other_key/Licence"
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
# for "none"); the user's lista.dat.kept, if they made one, is as they made it; nothing was left
# aside; and another product's data, if there was any, is untouched.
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
    actual=$(state_of "$catalogue.kept")
    [[ "$actual" == "$kept_state" ]] \
        || fail "after $1 $catalogue.kept is a $actual instead of a $kept_state"
    # (A row that mounts a filesystem there keeps its empty mount point.)
    if [[ -n "$(ls -A "$aside" 2>/dev/null)" ]] || { [[ -e $aside ]] && ! mountpoint -q "$aside"; }; then
        fail "$1 left $aside: $(ls -la "$aside")"
    fi
    [[ $shared == no ]] || others_intact "$1"
}

# Every step through apt; its output goes to $work/dpkg.log.
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y --no-install-recommends "$@" >"$work/dpkg.log" 2>&1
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

# upgrade_step STEP DEB VERSION SAMPLE: installs DEB as apt-get install does an upgrade (without
# --reinstall, which would hide that apt takes DEB for the version already installed); its
# maintainer scripts must then be the ones installed. Then as install_step.
upgrade_step() {
    step "$1" install "$2"
    local script
    for script in preinst postinst prerm postrm; do
        cmp -s <(dpkg-query --control-show "$package" $script) <(dpkg-deb -I "$2" $script) \
            || fail "after $1 the installed $script is not the one $(basename "$2") brings"
    done
    check "$1" "$3" "$4"
    use_program
}

# fail_upgrade STEP VERSION SAMPLE: the upgrade to the later version stops during its unpack, on the
# file the holder holds; afterwards VERSION is installed as it was and runs with the catalogue.
fail_upgrade() {
    step "installing the holder" install "$here/holder.deb"
    if apt_get install "$here/failing.deb"; then
        fail "$1 did not fail"
    fi
    grep -q "trying to overwrite '$held'" "$work/dpkg.log" \
        || { cat "$work/dpkg.log"; fail "$1 failed, but not during its unpack"; }
    step "purging the holder" purge korvex-remote-holder
    check "$1" "$2" "$3"
    use_program
}

# refused_step STEP: a catalogue kept aside by a step that never finished may be the user's only
# copy. A downgrade to the earlier layout, which would put the catalogue aside there too, stops and
# says so; both stay as they were, and once the user has moved the one aside away the package is
# as it was.
refused_step() {
    local left=$work/left-aside.dat
    printf '[07/2026]Utilitare\tRamas deoparte\tDintr-un pas neterminat\t;\r\n' >"$left"
    mkdir -p "$aside"
    cp "$left" "$aside/lista.dat"
    if apt_get install --allow-downgrades "$here/old.deb"; then
        fail "$1 did not stop"
    fi
    grep -q "$aside/lista.dat holds a catalogue kept aside" "$work/dpkg.log" \
        || { cat "$work/dpkg.log"; fail "$1 failed, but not on the catalogue kept aside"; }
    cmp -s "$left" "$aside/lista.dat" || fail "$1 changed the catalogue kept aside"
    rm -r "$aside"
    check "$1" "$version" "$sample"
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

# A file equal to this version's sample, for the row whose catalogue is a link to it.
linked=$work/linked-catalogue.dat
cp "$sample" "$linked"

# begin MINE SHARED KEPT: what stands in the catalogue's place before the package is first
# installed (sample: nothing, so that the package puts its sample there; own: a catalogue of the
# user's own; link: a link to a file equal to the sample; folder: a folder), whether the maker's
# key is there already, shared with another product, and whether the user makes a file
# lista.dat.kept of their own beside the catalogue (while the released version is installed).
begin() {
    mine=$1 shared=$2 kept=$3
    echo "== catalogue: $mine, maker's key shared: $shared, the user's lista.dat.kept: $kept"
    if [[ $shared == yes ]]; then
        share_key
    elif [[ -e $key ]]; then
        fail "$key is there already; this test needs a root without the maker's key"
    fi
    case $mine in
    own) mkdir -p "$folder" && cp "$own" "$catalogue" ;;
    link) mkdir -p "$folder" && ln -s "$linked" "$catalogue" ;;
    folder) mkdir -p "$catalogue" && echo 'not a catalogue' >"$catalogue/note.txt" ;;
    esac
    mine_state=$(state_of "$catalogue")
    kept_state=none
    # Everything the package and its scripts may create that is not there yet; after the purge
    # none of it may be left.
    new=()
    while read -r path; do
        [[ -e "$path" || -L "$path" ]] || new+=("$path")
    done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$'
        printf '%s\n' "$catalogue" "$aside" "$registry" "$registry/HKEY_LOCAL_MACHINE" \
            "$registry/HKEY_LOCAL_MACHINE/Software" "$key" "$key/Install Path")
}

fresh_install() {
    install_step "the fresh install" "$deb" "$version" "$sample"
    [[ -d "$key" ]] || fail "the install did not create the key folder $key"
    [[ "$(readlink "$program")" == "${folder}remote" ]] \
        || fail "$program does not lead to ${folder}remote"
}

# The scripts of 0.99.4.1 take any lista.dat.kept for their own, also when a failed upgrade is
# undone; a row makes the user's own only once just this version's scripts run.
make_kept() {
    if [[ $kept == yes ]]; then
        cp "$users_kept" "$catalogue.kept"
        kept_state=$(state_of "$catalogue.kept")
    fi
}

removal() {
    step "the removal" remove "$package"
    check "the removal" none none
}

purge_all() {
    step "the purge" purge "$package"
    [[ $mine == folder ]] || mine_state=none
    check "the purge" none none
    # The user's own file is theirs to remove, and with it the folder that the purge left for it.
    if [[ $kept == yes ]]; then
        rm "$catalogue.kept"
        [[ $mine == folder ]] || rmdir "$folder"
    fi
    for path in "${new[@]}"; do
        if [[ -e "$path" || -L "$path" ]]; then fail "$path is left after the purge"; fi
    done
}

# Rows of their own, each with a catalogue of the user's and without the maker's key (`begin` sets
# these for the other rows), for what those cannot show: filesystems that differ under /opt and
# /var, a full disk, a catalogue that is a hard link or immutable, a step whose dpkg was killed,
# and a catalogue kept aside that removal or purge finds.
mine=own shared=no kept=no kept_state=none

# own_row ROW [ROWS]: the user's own catalogue (of ROWS lines with long descriptions, if given)
# with this version installed over it.
own_row() {
    echo "== $1"
    mkdir -p "$folder"
    if [[ -n ${2:-} ]]; then
        local description
        description=$(printf 'Descriere lunga a programului %.0s' $(seq 32))
        for i in $(seq "$2"); do
            printf '[05/2026]Utilitare\tEditorul %s\t%s\t;\r\n' "$i" "$description"
        done >"$catalogue"
    else
        cp "$own" "$catalogue"
    fi
    mine_state=$(state_of "$catalogue")
    install_step "the fresh install" "$deb" "$version" "$sample"
}

# failed_step STEP WORDS VERSION DEB: installing DEB stops with WORDS in its output, and VERSION
# stays installed with the catalogue as it was.
failed_step() {
    if apt_get install --allow-downgrades "$4"; then
        fail "$1 did not fail"
    fi
    check "$1" "$3" none
    grep -q "$2" "$work/dpkg.log" || { cat "$work/dpkg.log"; fail "$1 failed, but not with '$2'"; }
}

# purge_row STEP: purges the package (with dpkg OPTIONS... after STEP), after which neither the
# catalogue nor anything of ours is left.
purge_row() {
    local name=$1
    shift
    dpkg "$@" --purge "$package" >"$work/dpkg.log" 2>&1 \
        || { cat "$work/dpkg.log"; fail "$name failed"; }
    mine_state=none
    check "$name" none none
    [[ ! -e $folder && ! -e $aside ]] || fail "$name left $folder or $aside"
}

# A move across filesystems is a copy; one that finds no room fails, leaves nothing aside and keeps
# the catalogue in its place, and the same step goes through once there is room.
row_full_disk() {
    own_row "a catalogue of 1.3 MB, and $aside a filesystem of 64 KB" 1400
    [[ $(stat -c %s "$catalogue") -gt 1300000 ]] || fail "the catalogue is smaller than 1.3 MB"
    mkdir -p "$aside"
    mount -t tmpfs -o size=64k tmpfs "$aside"
    failed_step "the downgrade to the earlier layout on a full disk" "is its disk full" "$version" \
        "$here/old.deb"
    mount -o remount,size=4m "$aside"
    install_step "the downgrade to the earlier layout with room" "$here/old.deb" \
        "$released_version" none
    mount -o remount,size=64k "$aside"
    failed_step "the upgrade from the earlier layout on a full disk" "is its disk full" \
        "$released_version" "$deb"
    mount -o remount,size=4m "$aside"
    install_step "the upgrade from the earlier layout with room" "$deb" "$version" "$sample"
    umount "$aside"
    rmdir "$aside"
    purge_row "the purge after the full disk"
}

# /opt a mount of its own (a bind mount: the program records its install path only from a fixed
# disk), /var/lib/korvex-remote another filesystem: the steps between versions of this layout leave
# the catalogue where it is, the same file, so a hard link stays one; only the earlier layout's own
# file makes it move, across filesystems as a copy.
row_other_filesystems() {
    mkdir -p /srv/opt /opt "$aside"
    mount --bind /srv/opt /opt
    mount -t tmpfs tmpfs "$aside"
    own_row "/opt and $aside on other filesystems, the catalogue a hard link"
    local other_name=/opt/own-catalogue.dat step name package_file expected
    ln "$catalogue" "$other_name"
    for step in "the downgrade to an earlier version:$here/earlier.deb:$earlier_version" \
        "the upgrade:$deb:$version" "the reinstall:$deb:$version"; do
        IFS=: read -r name package_file expected <<<"$step"
        install_step "$name of a hard link" "$package_file" "$expected" none
        [[ $(stat -c '%i %h' "$catalogue") == "$(stat -c '%i 2' "$other_name")" ]] \
            || fail "after $name the catalogue is no longer a hard link of $other_name"
    done
    install_step "the downgrade to the earlier layout across filesystems" "$here/old.deb" \
        "$released_version" none
    install_step "the upgrade from the earlier layout across filesystems" "$deb" "$version" \
        "$sample"
    umount "$aside"
    rmdir "$aside"
    purge_row "the purge across filesystems"
    umount /opt
    rm -r /srv/opt
}

# An immutable catalogue stays through every step between versions of this layout; one that the
# earlier layout's file would make move stops with the catalogue as it was.
row_immutable() {
    own_row "an immutable catalogue"
    chattr +i "$catalogue"
    install_step "the downgrade to an earlier version of an immutable catalogue" \
        "$here/earlier.deb" "$earlier_version" none
    install_step "the upgrade of an immutable catalogue" "$deb" "$version" "$sample"
    install_step "the reinstall of an immutable catalogue" "$deb" "$version" "$sample"
    failed_step "the downgrade to the earlier layout of an immutable catalogue" "is it immutable" \
        "$version" "$here/old.deb"
    [[ $(lsattr -d "$catalogue") == *i*" $catalogue" ]] \
        || fail "the catalogue is no longer immutable"
    chattr -i "$catalogue"
    purge_row "the purge after the immutable catalogue"
}

# killed_step STEP: a downgrade to the earlier layout whose dpkg is killed right after prerm put the
# catalogue aside: the package is left half-installed, the catalogue aside and its place empty.
killed_step() {
    if dpkg -i "$here/killed.deb" >"$work/dpkg.log" 2>&1; then
        fail "$1 was not killed"
    fi
    [[ ! -e $catalogue && "$(state_of "$aside/lista.dat")" == "$mine_state" ]] \
        || fail "$1 did not leave the catalogue aside: $(ls -la "$folder" "$aside" 2>&1)"
}

# A step whose dpkg was killed right after prerm put the catalogue aside leaves the package
# half-installed, the catalogue aside and its place empty, and dpkg has not yet made the
# program's folder again. Removal (which keeps the catalogue) and purge still go through, as does
# installing the package again.
row_killed_removed() {
    own_row "a step killed after the catalogue was put aside"
    killed_step "the killed downgrade"
    dpkg --remove --force-remove-reinstreq "$package" >"$work/dpkg.log" 2>&1 \
        || { cat "$work/dpkg.log"; fail "the removal after the killed step failed"; }
    check "the removal after the killed step" none none
    purge_row "the purge after the removal"
}

row_killed_purged() {
    own_row "a step killed, then purged"
    killed_step "the killed downgrade"
    purge_row "the purge after the killed step" --force-remove-reinstreq
}

row_killed_installed() {
    own_row "a step killed, then installed again"
    killed_step "the killed downgrade"
    # (apt stops while dpkg's journal holds the killed step.)
    dpkg -i "$deb" >"$work/dpkg.log" 2>&1 \
        || { cat "$work/dpkg.log"; fail "the install after the killed step failed"; }
    check "the install after the killed step" "$version" "$sample"
    use_program
    # The catalogue aside and its place empty, with the package installed: removal puts it back
    # where dpkg took away the emptied folder, and purge takes it.
    mkdir -p "$aside"
    mv -T "$catalogue" "$aside/lista.dat"
    step "the removal with the catalogue aside" remove "$package"
    check "the removal with the catalogue aside" none none
    install_step "the install after the removal" "$deb" "$version" "$sample"
    mkdir -p "$aside"
    mv -T "$catalogue" "$aside/lista.dat"
    purge_row "the purge with the catalogue aside"
}

# A catalogue aside whose place is taken stays through removal (a step would report it), but the
# purge takes it with the folder that kept it.
row_aside_taken() {
    own_row "a catalogue left aside, its place taken"
    mkdir -p "$aside"
    cp "$own" "$aside/lista.dat"
    purge_row "the purge with a catalogue left aside"
}

# shellcheck source=/dev/null
source "$1"
echo "the row's steps passed"
