#!/usr/bin/env bash
# Makes a release from a clean checkout, into build/release/:
#   korvex-remote_VERSION_amd64.deb      the Debian package (scripts/debian/make-deb.sh)
#   KORVEX-Remote-VERSION-x64.msi        the Windows installers
#   KORVEX-Remote-VERSION-x86.msi
#   KORVEX-Remote-VERSION-x64.zip        the program to run without installing
#   KORVEX-Remote-VERSION-x86.zip
#   apt/, korvex-remote.sources, korvex-remote-archive-keyring.gpg
#                                        the signed apt repository, and what adds it
#   winget/, scoop/korvex-remote.json    the winget and Scoop manifests
#   korvex-remote-VERSION.spdx.json      what each download holds (SPDX)
#   screenshots/                         the pictures the Linux metainfo shows
#   SHA256SUMS, SHA256SUMS.asc           the checksum of every other file, and its signature
# (scripts/release/channels.sh, which says what they need).
# The same commit gives the same bytes in any folder at any time: the builds map their own
# paths out, dates come from the commit (SOURCE_DATE_EPOCH), archives list their members sorted
# with fixed owners and modes, and the installers' codes come from their unsigned content.
#
# Signed when given a code-signing certificate with its key:
#   SIGN_PKCS12=FILE.p12 SIGN_PASSWORD_FILE=FILE [SIGN_TIMESTAMP_URL=URL] bash scripts/release.sh
# remote.exe and the installers' actions DLL are signed before they go into the installers and
# the zips, the installers once they are made. Without a certificate the release is unsigned.
# JOBS=N limits the builds to N jobs (every core by default).
#
# It installs what it needs first (scripts/install-deps.sh), then checks every setting before
# anything is built. The builds are configured afresh in folders of their own
# (build/release-work/), whatever the checkout's own build folders hold, and the release is
# assembled there: build/release/ is replaced only by a whole one.
set -euo pipefail
cd "$(dirname "$0")/.."
# UTF-8, since the checkout's path, whatever letters it has, goes through CPack, zip and wixl;
# nothing written depends on the locale otherwise (the zips' members are sorted bytewise, their
# dates are in UTC).
export LC_ALL=C.UTF-8
# The modes of what it writes are its own, not the maker's: CPack puts the package's parts into
# the .deb with the modes they were written with.
umask 022

# shellcheck source=scripts/lib/fail.sh
source scripts/lib/fail.sh
bash scripts/install-deps.sh

release=build/release
work=$PWD/build/release-work
stage=$work/release
# shellcheck source=scripts/release/channels.sh
source scripts/release/channels.sh

# The commit, its date, the state of the tree and the signing settings, each read or refused:
# nothing is built or deleted before all of them are known.
check_settings() {
    local top changes date
    top=$(git rev-parse --show-toplevel 2>&1) \
        || fail "git cannot read this checkout, so its commit and state are unknown: $top"
    # An exported tree inside another checkout would be taken for that one.
    [[ $(realpath "$top") == "$(realpath .)" ]] \
        || fail "$PWD is not a checkout of its own (git finds $top): release from a clone"
    changes=$(git status --porcelain 2>&1) \
        || fail "git cannot tell whether the checkout has changes: $changes"
    [[ -z $changes ]] \
        || fail "the checkout has changes: a release is made from a commit, so commit or stash them"
    date=$(git log -1 --format=%ct 2>&1) || fail "git cannot read the commit's date: $date"
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$date}
    [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] \
        || fail "SOURCE_DATE_EPOCH is '$SOURCE_DATE_EPOCH', not seconds since 1970"
    # CPack counts the file a link leads to in the package's Installed-Size, and the link in bin
    # leads to the program's absolute path: on a machine with the package installed, the host's
    # own program would be counted.
    [[ ! -e /opt/korvex-remote/remote ]] \
        || fail "korvex-remote is installed here, and CPack would count its program in the new" \
            "package's size: remove it first (apt-get remove korvex-remote)"
    jobs=${JOBS:-$(nproc)}
    [[ $jobs =~ ^[1-9][0-9]*$ ]] || fail "JOBS is '$jobs', not a number of jobs"

    signer=
    [[ -n ${SIGN_PKCS12:-}${SIGN_PASSWORD_FILE:-}${SIGN_TIMESTAMP_URL:-} ]] || return 0
    [[ -r ${SIGN_PKCS12:-} && -r ${SIGN_PASSWORD_FILE:-} ]] \
        || fail "signing needs both SIGN_PKCS12 and SIGN_PASSWORD_FILE, as files it can read"
    # The certificate's fingerprint also names the signed installers' package codes. A file
    # made with older tools is read with OpenSSL's legacy ciphers.
    local reading=(openssl pkcs12 -in "$SIGN_PKCS12" -passin "file:$SIGN_PASSWORD_FILE" -nokeys
        -clcerts) certificate
    certificate=$("${reading[@]}" 2>/dev/null || "${reading[@]}" -legacy 2>/dev/null) \
        || fail "$SIGN_PKCS12 does not open with the password in $SIGN_PASSWORD_FILE"
    signer=$(openssl x509 -noout -fingerprint -sha256 <<<"$certificate") \
        || fail "$SIGN_PKCS12 holds no certificate"
}

# sign FILE: Authenticode-signs FILE in place.
sign() {
    local options=(-pkcs12 "$SIGN_PKCS12" -readpass "$SIGN_PASSWORD_FILE" -h sha256
        -n "KORVEX Remote")
    [[ -z ${SIGN_TIMESTAMP_URL:-} ]] || options+=(-ts "$SIGN_TIMESTAMP_URL")
    osslsigncode sign "${options[@]}" -in "$1" -out "$1.signed" >"$1.log" 2>&1 \
        || fail "could not sign $1: $(cat "$1.log")"
    rm "$1.log"
    mv "$1.signed" "$1"
}

# configure PRESET: the preset's build afresh in the release's own folder for it, whose path it
# prints. Its flags are the preset's alone, whatever CXXFLAGS and LDFLAGS the caller has set.
configure() {
    env -u CXXFLAGS -u LDFLAGS cmake --preset "$1" -B "$work/$1" --fresh \
        -DREMOTE_RELEASE_BASE_URL="$base_url" >"$work/$1.configure.log" 2>&1 \
        || fail "configuring $1 failed: $(tail -n 20 "$work/$1.configure.log")"
    echo "$work/$1"
}

check_settings
channel_settings
rm -rf "$stage" "$work/files"
mkdir -p "$stage" "$work/files"
# Signing once before building: a certificate the signing tool refuses or a time-stamp service
# that does not answer stops the release here, not after the builds.
if [[ -n $signer ]]; then
    probe=$work/files/probe
    printf 'int probe(void) { return 0; }\n' >"$probe.c"
    x86_64-w64-mingw32-gcc-posix -nostdlib -Wl,-e,probe -o "$probe.exe" "$probe.c"
    sign "$probe.exe"
    rm "$probe.c" "$probe.exe"
fi

# The Debian package.
build=$(configure default)
deb=$(JOBS=$jobs bash scripts/debian/make-deb.sh "$build" | tail -n 1)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
cp "$deb" "$stage/"

# The Windows builds: their files are staged, signed there, then packed.
for arch in x86 x64; do
    build=$(configure "windows-$arch")
    cmake --build "$build" -j"$jobs" --target remote catalogueactions
    name=KORVEX-Remote-$version-$arch
    files=$work/files/$name
    mkdir -p "$files"
    cp "$build/bin/remote.exe" "$build/packaging/windows/actions/catalogueactions.dll" "$files/"
    # Shipped without the debugging information, which the build keeps; strip dates the
    # headers SOURCE_DATE_EPOCH.
    triple=$([[ $arch == x64 ]] && echo x86_64 || echo i686)-w64-mingw32
    "$triple-strip" "$files/remote.exe" "$files/catalogueactions.dll"
    cp data/lista.dat winshell/remote.ico "$files/"
    sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e 's/$/\r/' \
        packaging/windows/portable.txt >"$files/README.txt"
    sed -e 's/$/\r/' packaging/windows/LICENSE.txt >"$files/LICENSE.txt"
    package=(bash packaging/windows/make-package.sh "$arch" "$version" "$files/remote.exe"
        "$files/lista.dat" "$files/remote.ico" "$files/catalogueactions.dll")
    if [[ -n $signer ]]; then
        # The signed installer is the same product as the unsigned one: its codes are taken
        # from the unsigned installer, the package code with the signer's certificate.
        "${package[@]}" "$work/files/$name-unsigned.msi"
        sign "$files/remote.exe"
        sign "$files/catalogueactions.dll"
        UNSIGNED_PACKAGE=$work/files/$name-unsigned.msi PACKAGE_SIGNER=$signer \
            "${package[@]}" "$stage/$name.msi"
        sign "$stage/$name.msi"
    else
        "${package[@]}" "$stage/$name.msi"
    fi

    # The zip holds one folder, the program, the sample, the icon and the texts: dated as the
    # commit, in UTC (zip keeps local times), with fixed modes and no Unix owners (-X).
    rm "$files/catalogueactions.dll"
    chmod 644 "$files"/*
    touch -d "@$SOURCE_DATE_EPOCH" "$files"/*
    (cd "$work/files" && find "$name" -type f | LC_ALL=C sort \
        | TZ=UTC zip -X -9 -q -D "$stage/$name.zip" -@)
done
rm -rf "$work/files"
# The metainfo's screenshots point into the release.
mkdir "$stage/screenshots"
cp docs/screenshot.png docs/screenshot-scale2.png "$stage/screenshots/"
channels_make "$stage" "$version"

# Whole: it takes the place of the earlier release.
rm -rf "$release.old"
[[ ! -e $release ]] || mv "$release" "$release.old"
mv "$stage" "$release"
rm -rf "$release.old"
echo "release.sh: version $version in $release/:"
ls "$release"
if [[ -n $signer ]]; then
    echo "release.sh: remote.exe, the actions DLL and both installers are signed"
else
    echo "release.sh: UNSIGNED: no SIGN_PKCS12 and SIGN_PASSWORD_FILE given;" \
        "Windows will warn before it runs the installers and the program"
fi
