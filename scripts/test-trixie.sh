#!/usr/bin/env bash
# The package built here on Debian 13 (as root): in a small Debian 13 root in the build folder
# (scripts/debian/debian-root.sh), apt-get installs it with its dependencies from Debian 13; the
# installed program is used through its window on an X server and on a Wayland compositor
# (scripts/debian/use-installed.sh), then with qt6-wayland installed on the compositor with and without
# Xwayland, records its install path each time, and after apt-get purge nothing of ours is left.
# With --screenshot, the Wayland run's picture goes to docs/screenshot-wayland.png.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "FAIL: $*" >&2; exit 1; }
started=$SECONDS

deb=$(realpath "$(bash scripts/package.sh | tail -n 1)")
# shellcheck source=scripts/debian/debian-root.sh
source scripts/debian/debian-root.sh
debian_root trixie xvfb,xauth,xdotool,x11-utils,x11-apps,weston,xwayland,appstream
echo "== Debian 13 root ready after $((SECONDS - started)) s"

# What may be ours after a purge: the package's own paths and the registry's folders that the
# root does not have yet.
ours=()
while read -r path; do
    [[ -e "$root$path" || -L "$root$path" ]] || ours+=("$path")
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$'
    printf '%s\n' /var/lib/registry /var/lib/registry/HKEY_LOCAL_MACHINE \
        /var/lib/registry/HKEY_LOCAL_MACHINE/Software)

install_in_root "$deb"
version=$(in_root dpkg-query -W -f='${Version}' libqt6core6t64)
echo "== installed $(basename "$deb") with Qt $version from Debian 13"

cp scripts/debian/use-installed.sh scripts/debian/validate-metainfo.sh "$root/tmp/"
# Debian 13's appstreamcli checks more than Debian 12's.
in_root bash /tmp/validate-metainfo.sh /usr/share/metainfo/ro.pellandor.KorvexRemote.metainfo.xml
in_root bash /tmp/use-installed.sh x11
in_root bash /tmp/use-installed.sh wayland ${1:+/tmp/screenshot-wayland.png}
if [[ ${1:-} == --screenshot ]]; then
    cp "$root/tmp/screenshot-wayland.png" docs/screenshot-wayland.png
fi
# Other programs bring Qt's Wayland support onto real desktops. With it the window still goes
# through Xwayland, and only where there is no X display does it start as a Wayland client.
install_in_root qt6-wayland
in_root bash /tmp/use-installed.sh wayland
in_root bash /tmp/use-installed.sh wayland-only

root_apt_get purge -y korvex-remote >"$root_home/purge.log" 2>&1 \
    || { cat "$root_home/purge.log" >&2; fail "apt-get purge failed"; }
[[ -z "$(in_root dpkg-query -W -f='${Status}' korvex-remote 2>/dev/null)" ]] \
    || fail "dpkg still knows the package after the purge"
for path in "${ours[@]}"; do
    [[ -e "$root$path" || -L "$root$path" ]] && fail "$path is left after the purge"
done
left=$(find "$root" -xdev -path "$root/tmp" -prune -o \( -iname '*korvex*' -o -iname '*pellandor*' \) -print)
[[ -z $left ]] || fail "left after the purge: $left"
rm -rf "$root"
echo "Debian 13 test passed in $((SECONDS - started)) s: installed with Qt $version," \
    "used under X and Wayland, purged clean"
