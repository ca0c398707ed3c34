#!/usr/bin/env bash
# Makes a release from a clean checkout, into build/release/:
#   korvex-remote_VERSION_amd64.deb      the Debian package (scripts/package.sh)
#   KORVEX-Remote-VERSION-x64.msi        the Windows installers
#   KORVEX-Remote-VERSION-x86.msi
#   KORVEX-Remote-VERSION-x64.zip        the program to run without installing
#   KORVEX-Remote-VERSION-x86.zip
#   apt/, korvex-remote.sources, korvex-remote-archive-keyring.gpg
#                                        the signed apt repository, and what adds it
#   winget/, scoop/korvex-remote.json    the winget and Scoop manifests
#   korvex-remote-VERSION.spdx.json      what each download holds (SPDX)
#   SHA256SUMS, SHA256SUMS.asc           the checksum of every other file, and its signature
# (scripts/release/channels.sh, which says what they need).
# The same commit gives the same bytes in any folder at any time: the builds map their own
# paths out, dates come from the commit (SOURCE_DATE_EPOCH), archives list their members sorted
# with fixed owners and modes, and the installers' codes come from their content.
#
# Signed when given a code-signing certificate with its key:
#   SIGN_PKCS12=FILE.p12 SIGN_PASSWORD_FILE=FILE [SIGN_TIMESTAMP_URL=URL] bash scripts/release.sh
# remote.exe and the installers' actions DLL are signed before they go into the installers and
# the zips, the installers once they are made. Without a certificate the release is unsigned.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C
# The modes of what it writes are its own, not the maker's: CPack puts the package's parts into
# the .deb with the modes they were written with.
umask 022

fail() {
    echo "release.sh: $*" >&2
    exit 1
}

[[ -z $(git status --porcelain) ]] \
    || fail "the checkout has changes: a release is made from a commit, so commit or stash them"
# CPack counts the file a link leads to in the package's Installed-Size, and the link in bin
# leads to the program's absolute path: on a machine with the package installed, the host's own
# program would be counted.
[[ ! -e /opt/korvex-remote/remote ]] \
    || fail "korvex-remote is installed here, and CPack would count its program in the new" \
        "package's size: remove it first (apt-get remove korvex-remote)"
if [[ -n ${SIGN_PKCS12:-} || -n ${SIGN_PASSWORD_FILE:-} ]]; then
    [[ -r ${SIGN_PKCS12:-} && -r ${SIGN_PASSWORD_FILE:-} ]] \
        || fail "signing needs both SIGN_PKCS12 and SIGN_PASSWORD_FILE, as files it can read"
    signed=yes
else
    signed=no
fi
# shellcheck source=scripts/release/channels.sh
source scripts/release/channels.sh && channel_settings

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
jobs=${JOBS:-$(nproc)}
release=build/release
stage=build/release-files
rm -rf "$release" "$stage"

bash scripts/install-deps.sh

# The Debian package.
deb=$(bash scripts/package.sh | tail -n 1)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
mkdir -p "$release"
cp "$deb" "$release/"

# sign FILE: Authenticode-signs FILE in place.
sign() {
    local options=(-pkcs12 "$SIGN_PKCS12" -readpass "$SIGN_PASSWORD_FILE" -h sha256
        -n "KORVEX Remote")
    [[ -z ${SIGN_TIMESTAMP_URL:-} ]] || options+=(-ts "$SIGN_TIMESTAMP_URL")
    osslsigncode sign "${options[@]}" -in "$1" -out "$1.signed" >/dev/null \
        || fail "could not sign $1"
    mv "$1.signed" "$1"
}

# The Windows builds: their files are staged, signed there, then packed.
for arch in x86 x64; do
    preset=windows-$arch
    build=build-$preset
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$jobs" --target remote catalogueactions
    name=KORVEX-Remote-$version-$arch
    files=$stage/$name
    mkdir -p "$files"
    cp "$build/bin/remote.exe" "$build/packaging/windows/actions/catalogueactions.dll" "$files/"
    # Shipped without the debugging information, which the build keeps; strip dates the
    # headers SOURCE_DATE_EPOCH.
    triple=$([[ $arch == x64 ]] && echo x86_64 || echo i686)-w64-mingw32
    "$triple-strip" "$files/remote.exe" "$files/catalogueactions.dll"
    cp data/lista.dat winshell/remote.ico "$files/"
    sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e 's/$/\r/' \
        packaging/windows/portable.txt >"$files/README.txt"
    if [[ $signed == yes ]]; then
        sign "$files/remote.exe"
        sign "$files/catalogueactions.dll"
    fi

    bash packaging/windows/make-package.sh "$arch" "$version" "$files/remote.exe" \
        "$files/lista.dat" "$files/remote.ico" "$files/catalogueactions.dll" "$release/$name.msi"
    [[ $signed == no ]] || sign "$release/$name.msi"

    # The zip holds one folder, the program, the sample, the icon and the text: dated as the
    # commit, in UTC (zip keeps local times), with fixed modes and no Unix owners (-X).
    rm "$files/catalogueactions.dll"
    chmod 644 "$files"/*
    touch -d "@$SOURCE_DATE_EPOCH" "$files"/*
    (cd "$stage" && find "$name" -type f | sort | TZ=UTC zip -X -9 -q -D "../release/$name.zip" -@)
done
rm -rf "$stage"

channels_make "$release" "$version"
echo "release.sh: version $version in $release/:"
ls "$release"
if [[ $signed == yes ]]; then
    echo "release.sh: remote.exe, the actions DLL and both installers are signed"
else
    echo "release.sh: UNSIGNED: no SIGN_PKCS12 and SIGN_PASSWORD_FILE given;" \
        "Windows will warn before it runs the installers and the program"
fi
