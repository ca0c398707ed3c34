#!/usr/bin/env bash
# Makes the 32-bit side of Wine in a folder, so that 32-bit Windows programs run on a machine
# whose processor runs no 32-bit code:
#   wine32.sh DIR
# then WINE32=DIR scripts/windows/wine.sh PREFIX PROGRAM runs 32-bit programs too.
#
# The 64-bit side stays the system's wine64. The 32-bit Wine process is this Debian release's
# wine32:i386 and wine32-preloader of exactly the system's Wine version (one Wine server serves
# both), run under user-mode emulation by the backports' qemu-i386: the release's own qemu
# ignores MAP_FIXED_NOREPLACE, which leaves a 32-bit process about 100 MB of address space. The
# packages are fetched with apt through a private apt state and unpacked with dpkg-deb into DIR;
# nothing is installed into the system and no maintainer script runs. Made once (a second call
# returns at once, two at the same time wait for each other); DIR must stay where it is made.
set -euo pipefail

if (($# != 1)); then
    echo "usage: $0 DIR" >&2
    exit 2
fi
dir=$(realpath -m "$1")
i386=$dir/i386   # the unpacked i386 packages, with merged /usr like the release
w64=$dir/wine64  # a private copy of the 64-bit loader, beside which Wine finds the 32-bit one
# shellcheck source=scripts/lib/fail.sh
source "$(dirname "$0")/../lib/fail.sh"

[[ -f $dir/.ready ]] && exit 0
mkdir -p "$dir"
exec 9>"$dir/.lock"
flock 9
[[ -f $dir/.ready ]] && exit 0
find "$dir" -mindepth 1 -maxdepth 1 ! -name .lock -exec rm -rf {} +

suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
wine_version=$(dpkg-query -W -f='${Version}' libwine:amd64) \
    || fail "the system's 64-bit Wine (libwine:amd64) is not installed"
# shellcheck source=scripts/lib/debian-archive.sh
source "$(dirname "$0")/../lib/debian-archive.sh"
mirror=$(debian_archive /etc/apt) || exit 1

# fetch NAME ARCH SUITE PACKAGES...: downloads the packages and what they depend on, for ARCH
# from SUITE, as if nothing were installed, into $dir/apt-NAME/cache/archives.
fetch() {
    local state=$dir/apt-$1 arch=$2 from=$3
    shift 3
    mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
    echo "deb $mirror $from main" >"$state/sources.list"
    : >"$state/status"
    local opts=(-o "Dir::Etc::SourceList=$state/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts=/dev/null
        -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache"
        -o "Dir::State::status=$state/status" -o "APT::Architecture=$arch"
        -o "APT::Architectures::=$arch" -o APT::Install-Recommends=false
        -o "APT::Sandbox::User=$(id -un)" -o Debug::NoLocking=1)
    apt-get "${opts[@]}" update -qq
    apt-get "${opts[@]}" install -y -qq --download-only "$@" >/dev/null
}

# qemu-i386: a static program, the only file wanted from the package.
fetch qemu amd64 "$suite-backports" qemu-user
dpkg-deb --fsys-tarfile "$dir"/apt-qemu/cache/archives/qemu-user_*.deb \
    | tar -xOf - ./usr/bin/qemu-i386 >"$dir/qemu-i386"
chmod +x "$dir/qemu-i386"

# The fonts: qemu shows a 32-bit process $i386 in place of the system's own folders wherever
# $i386 has them, /usr/share/fonts among them.
fetch i386 i386 "$suite" "wine32=$wine_version" "wine32-preloader=$wine_version" \
    fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
mkdir -p "$i386/usr/bin" "$i386/usr/sbin" "$i386/usr/lib"
for d in bin sbin lib; do ln -s usr/$d "$i386/$d"; done
for deb in "$dir"/apt-i386/cache/archives/*.deb; do
    dpkg-deb --fsys-tarfile "$deb" | tar -C "$i386" --keep-directory-symlink -xf -
done
# These must stay the system's own.
rm -rf "$i386/proc" "$i386/dev" "$i386/sys" "$i386/tmp" "$i386/run"
# What libwine's postinst does: Debian's zlib1.dll, marked as one of Wine's builtin DLLs.
zlib=$i386/usr/i686-w64-mingw32/lib/zlib1.dll
{ head -c 64 "$zlib" && printf 'Wine builtin DLL' && head -c 16 /dev/zero && tail -c +97 "$zlib"; } \
    >"$i386/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll"

# The 32-bit loader moves aside; in its place a script runs it under qemu-i386 through Wine's
# preloader, which reserves Wine's address ranges before the loader maps anything. Wine starts
# <folder>/wine for a 32-bit process and <folder>/wine64 for a 64-bit one, <folder> being its
# own loader's: so the 64-bit loader is a copy beside a link to that script (a link would be
# resolved to /usr/lib/wine), and the 32-bit one has a link to that copy.
loaders=$i386/usr/lib/wine
mkdir -p "$loaders/i386"
mv "$loaders/wine" "$loaders/i386/wine"
rm -f "$loaders/wine-preloader"
cat >"$loaders/wine" <<EOF
#!/bin/sh
# Wine's 32-bit loader under qemu-i386.
export WINELOADERNOEXEC=1
exec $dir/qemu-i386 -L $i386 $loaders/wine-preloader.static $loaders/i386/wine "\$@"
EOF
chmod +x "$loaders/wine"
mkdir -p "$w64/usr/lib/wine" "$w64/usr/lib/x86_64-linux-gnu" "$w64/usr/share"
cp /usr/lib/wine/wine64 "$w64/usr/lib/wine/"
for server in wineserver wineserver64; do
    ln -s /usr/lib/wine/wineserver64 "$w64/usr/lib/wine/$server"
done
ln -s /usr/lib/x86_64-linux-gnu/wine "$w64/usr/lib/x86_64-linux-gnu/wine"
ln -s /usr/share/wine "$w64/usr/share/wine"
ln -s "$loaders/wine" "$w64/usr/lib/wine/wine"
ln -s "$w64/usr/lib/wine/wine64" "$loaders/wine64"

rm -rf "$dir/apt-qemu" "$dir/apt-i386"
touch "$dir/.ready"
