#!/usr/bin/env bash
# The Debian package as a user gets it (as root): build it, check it with lintian, hardening-check
# and the launcher and metainfo validators, then use it as users do in a small Debian 12 root of
# its own (scripts/debian/debian-root.sh): scripts/debian/package-steps.sh installs, upgrades, downgrades,
# reinstalls, removes and purges it there between this version and earlier ones, with the sample
# catalogue or one of the user's own, and starts the installed program each time. The machine
# itself is left as it was: its dpkg database and /var/lib/registry must be the same afterwards,
# so two runs from two clones, or a run beside a manual try of the package, do not disturb each
# other.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "FAIL: $*" >&2; exit 1; }
started=$SECONDS
folder=/opt/korvex-remote/
catalogue=${folder}lista.dat

deb=$(bash scripts/package.sh | tail -n 1) # installs the checkers too (install-deps.sh)
deb=$(realpath "$deb")
echo "== $deb"

# What this test must not change on the machine it runs on.
host_state() {
    dpkg-query -W
    md5sum /var/lib/dpkg/status
    if [[ -e /var/lib/registry ]]; then
        find /var/lib/registry -printf '%p %y %s %T@\n' | sort
        find /var/lib/registry -type f -exec md5sum {} + | sort
    else
        echo "no /var/lib/registry"
    fi
}
host_before=$(host_state)

echo "== lintian"
findings=$(lintian --fail-on error --display-info "$deb" 2>&1) || { echo "$findings"; fail "lintian reports errors"; }
grep -v 'running with root privileges' <<<"$findings" || true
if grep -q 'hardening-' <<<"$findings"; then
    fail "lintian finds the program built without Debian's hardening"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/files"
# Debian 12 builds nothing with control-flow protection: its own start-up files carry no such
# marking, so no program linked here can.
hardening-check --nocfprotection "$work/files${folder}remote" >"$work/hardening" \
    || { cat "$work/hardening"; fail "hardening-check finds the program not hardened"; }
desktop-file-validate "$work/files/usr/share/applications/ro.pellandor.KorvexRemote.desktop"
bash scripts/debian/validate-metainfo.sh "$work/files/usr/share/metainfo/ro.pellandor.KorvexRemote.metainfo.xml"

# Other versions of the same package, made from this one, for scripts/debian/package-steps.sh. Earlier
# versions with a shorter sample, so that each step shows whether it replaced an unchanged sample
# and kept everything else:
# - "earlier": this package's layout and maintainer scripts, as a version after every package
#   that shipped lista.dat;
# - "release" and "same": this layout (the sample as lista.dat.sample) with the maintainer scripts
#   that packages of 0.99.4.1 had, the released one's (7fbe5b5) and a later one's (1ed99e6), read
#   from those commits (the test needs the clone's history);
# - "old": the layout of the packages before, also 0.99.4.1, which shipped the sample as lista.dat
#   and had only the postinst and postrm below;
# - "killed": "old" with a preinst that kills dpkg, which is how a step ends whose dpkg is killed
#   right after the installed version's prerm.
# And a later version whose unpack fails for real: it brings a file that another installed package
# ("the holder") already holds, so dpkg stops the upgrade after preinst and undoes it.
steps=$work/steps
mkdir "$steps"
cp "$deb" "$steps/korvex-remote.deb"
version=$(dpkg-deb -f "$deb" Version)
held=/usr/share/korvex-remote-holder/held
# repack TREE VERSION DEB: builds the package in TREE as VERSION, with its md5sums made anew.
repack() {
    sed -i "s/^Version: .*/Version: $2/" "$1/DEBIAN/control"
    (cd "$1" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z \
        | xargs -0 md5sum >DEBIAN/md5sums)
    dpkg-deb -b "$1" "$3" >/dev/null
}
head -n 100 data/lista.dat >"$steps/earlier-sample.dat"
cp data/lista.dat "$steps/sample.dat"
for layout in earlier release same old killed; do
    tree=$work/$layout
    dpkg-deb -R "$deb" "$tree"
    cp "$steps/earlier-sample.dat" "$tree${folder}lista.dat.sample"
    case $layout in
    release | same)
        commit=$([[ $layout == release ]] && echo 7fbe5b5 || echo 1ed99e6)
        for script in preinst postinst prerm postrm; do
            git show "$commit:packaging/linux/$script" >"$tree/DEBIAN/$script"
        done
        ;;
    old | killed)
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
        if [[ $layout == killed ]]; then
            printf '#!/bin/sh\nkill -KILL "$PPID"\nexit 1\n' >"$tree/DEBIAN/preinst"
            chmod 755 "$tree/DEBIAN/preinst"
        fi
        ;;
    esac
    repack "$tree" "$([[ $layout == earlier ]] && echo 0.99.4.2 || echo 0.99.4.1)" "$steps/$layout.deb"
done
tree=$work/failing
dpkg-deb -R "$deb" "$tree"
mkdir -p "$tree$(dirname "$held")"
echo held >"$tree$held"
repack "$tree" "$version.1" "$steps/failing.deb"
tree=$work/holder
mkdir -p "$tree/DEBIAN" "$tree$(dirname "$held")"
echo held >"$tree$held"
printf '%s\n' "Package: korvex-remote-holder" "Version: 1" "Architecture: all" \
    "Maintainer: nobody <nobody@pellandor.example>" \
    "Description: holds a file that a later version of korvex-remote brings" >"$tree/DEBIAN/control"
dpkg-deb -b "$tree" "$steps/holder.deb" >/dev/null
cp scripts/debian/package-steps.sh scripts/lib/xvfb.sh "$steps/"

# shellcheck source=scripts/debian/debian-root.sh
source scripts/debian/debian-root.sh
# The package's dependencies go into the root with the tools, so that its steps are dpkg's alone.
depends=$(dpkg-deb -f "$deb" Depends | sed -e 's/ *([^)]*)//g' -e 's/ //g')
debian_root bookworm "xvfb,xdotool,e2fsprogs,$depends"
echo "== Debian 12 root ready after $((SECONDS - started)) s"
cp -r "$steps" "$root/tmp/steps"
in_root bash /tmp/steps/package-steps.sh
rm -rf "$root"

[[ "$(host_state)" == "$host_before" ]] \
    || fail "the test changed this machine's dpkg database or /var/lib/registry:" \
        "$(diff <(echo "$host_before") <(host_state) || true)"
echo "package test passed in $((SECONDS - started)) s: $(basename "$deb") installs, upgrades," \
    "reinstalls, downgrades (also to both scripts of 0.99.4.1 and to the layout that shipped" \
    "lista.dat), survives a failed upgrade, removes and purges keeping the user's catalogue (a" \
    "file, a link, a folder, a hard link, an immutable file), their lista.dat.kept and the" \
    "maker's other data, also with /opt and /var on other filesystems, a full disk and a killed" \
    "step, runs from /usr/bin/korvex-remote; lintian, hardening-check and the validators pass;" \
    "this machine is as it was"
