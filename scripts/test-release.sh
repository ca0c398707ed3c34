#!/usr/bin/env bash
# The release (scripts/release.sh) made twice, from two clones of this commit in different
# folders, one after the other, under different umasks and time zones: every file must be the
# same, byte for byte. Then the first made again, signed with a throwaway certificate: every
# signature verifies against it, and in a fresh Wine prefix the signed installers install and
# remove (each architecture once) and the portable zips, unpacked into the Wine user's own
# folder, start from there and search their sample. Only committed changes are tested: the
# clones take the commit.
set -euo pipefail
cd "$(dirname "$0")/.."

root=$PWD
wine=$root/scripts/windows/wine.sh
export WINE32=${WINE32:-$root/build-windows-x86/wine32}
tests=$root/build/release-test
prefix=$tests/prefix
log=$tests/msiexec.log
phases_of=test-release
# shellcheck source=scripts/lib/phases.sh
source scripts/lib/phases.sh
# shellcheck source=scripts/windows/installer-helpers.sh
source scripts/windows/installer-helpers.sh

WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
rm -rf "$tests"
mkdir -p "$tests"
commit=$(git rev-parse HEAD)
[[ -z $(git status --porcelain) ]] || echo "test-release: uncommitted changes are not tested"

# release CLONE UMASK [VARIABLE=VALUE...]: the release made in a clone of the commit.
release() {
    local clone=$tests/$1
    if [[ ! -d $clone ]]; then
        git clone -q --no-checkout "$root" "$clone"
        git -C "$clone" checkout -q --detach "$commit"
    fi
    (umask "$2" && env "${@:3}" bash "$clone/scripts/release.sh" >"$tests/$1.log" 2>&1) \
        || fail "the release in $clone failed: $(tail -n 20 "$tests/$1.log")"
}

release a 022
phase_done "the first release"
release second-clone 002 TZ=Pacific/Auckland
phase_done "the second release"

# --- the same bytes ----------------------------------------------------------------------------

first=$tests/a/build/release
second=$tests/second-clone/build/release
version=$(sed -n 's/^project(korvex_remote VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
expected="KORVEX-Remote-$version-x64.msi KORVEX-Remote-$version-x64.zip
KORVEX-Remote-$version-x86.msi KORVEX-Remote-$version-x86.zip SHA256SUMS
korvex-remote-$version.spdx.json korvex-remote_${version}_amd64.deb scoop winget"
[[ $(LC_ALL=C ls "$first") == "$(tr ' ' '\n' <<<"$expected")" ]] \
    || fail "the release holds $(ls "$first" | tr '\n' ' ')"
(cd "$first" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
grep -q 'UNSIGNED' "$tests/a.log" || fail "the unsigned release does not say so"
grep -q 'NO OPENPGP KEY' "$tests/a.log" && grep -q 'PLACEHOLDER ADDRESS' "$tests/a.log" \
    || fail "the release without an OpenPGP key and an address does not say so"
for arch in x86 x64; do
    name=KORVEX-Remote-$version-$arch
    [[ $(unzip -Z1 "$first/$name.zip" | tr '\n' ' ') == \
        "$name/README.txt $name/lista.dat $name/remote.exe $name/remote.ico " ]] \
        || fail "$name.zip holds $(unzip -Z1 "$first/$name.zip" | tr '\n' ' ')"
    unzip -p "$first/$name.zip" "$name/lista.dat" | cmp -s - data/lista.dat \
        || fail "the lista.dat in $name.zip is not the sample"
done
# SHA256SUMS last: any difference shows first in the file it is in.
for file in $(cd "$first" && find . -type f ! -name SHA256SUMS -printf '%P\n' | sort) SHA256SUMS; do
    cmp "$first/$file" "$second/$file" >&2 || {
        timeout 600 diffoscope --text - "$first/$file" "$second/$file" | head -n 200 >&2 || true
        fail "$file differs between the two clones"
    }
done
unsigned=$tests/unsigned
cp -r "$first" "$unsigned"
phase_done "comparing"

# --- signed -------------------------------------------------------------------------------------

keys=$tests/keys
mkdir -m 700 "$keys"
openssl rand -hex 16 >"$keys/password"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=KORVEX Remote test signer" \
    -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning \
    -keyout "$keys/key.pem" -out "$keys/certificate.pem" 2>/dev/null
openssl pkcs12 -export -in "$keys/certificate.pem" -inkey "$keys/key.pem" \
    -passout "file:$keys/password" -out "$keys/signer.p12"
# shellcheck source=scripts/release/test-signing.sh
source scripts/release/test-signing.sh
channel_test_keys "$keys"
release a 022 SIGN_PKCS12="$keys/signer.p12" SIGN_PASSWORD_FILE="$keys/password" \
    "${channel_release_env[@]}"
grep -q 'UNSIGNED' "$tests/a.log" && fail "the signed release says it is unsigned"

# The files the release signs, as they are shipped: the installers, and inside them the program
# and the actions DLL, and the program in each zip.
signed=$tests/signed
for arch in x86 x64; do
    name=KORVEX-Remote-$version-$arch
    mkdir -p "$signed/$arch/msi"
    (cd "$signed/$arch/msi" && msiextract "$first/$name.msi" >/dev/null)
    msiinfo extract "$first/$name.msi" Binary.catalogueactions.dll \
        >"$signed/$arch/catalogueactions.dll"
    unzip -q "$first/$name.zip" -d "$signed/$arch/zip"
    for file in "$first/$name.msi" "$signed/$arch/catalogueactions.dll" \
        "$(find "$signed/$arch/msi" -name remote.exe)" "$signed/$arch/zip/$name/remote.exe"; do
        osslsigncode verify -CAfile "$keys/certificate.pem" -in "$file" >"$tests/verify.log" 2>&1 \
            || fail "the signature of $file does not verify: $(cat "$tests/verify.log")"
        timestamp_verifies "$file" "$keys/certificate.pem"
    done
    # Signing adds the signature and nothing else: without it the program is the unsigned one,
    # padded to 8 bytes as Authenticode has it, but for the header's checksum.
    plain=$signed/$arch/remote-plain.exe
    unsigned_again=$signed/$arch/remote-unsigned-again.exe
    unzip -p "$unsigned/$name.zip" "$name/remote.exe" >"$plain"
    osslsigncode remove-signature -in "$signed/$arch/zip/$name/remote.exe" \
        -out "$unsigned_again" >/dev/null
    size=$(stat -c %s "$plain")
    checksum_at=$(($(od -An -tu4 -j 60 -N 4 "$plain") + 88))
    changed=$(cmp -l "$plain" <(head -c "$size" "$unsigned_again") \
        | awk -v at="$checksum_at" '$1 <= at || $1 > at + 4' || true)
    [[ -z $changed && -z $(tail -c +$((size + 1)) "$unsigned_again" | tr -d '\0') ]] \
        || fail "the signed $arch remote.exe is more than the unsigned one and a signature"
done
phase_done "signing and verifying"
channel_test_done
env "${channel_release_env[@]}" bash scripts/release/test-channels.sh "$first"
phase_done "the channels"

# --- under Wine ---------------------------------------------------------------------------------

# shellcheck source=scripts/lib/xvfb.sh
source scripts/lib/xvfb.sh
trap 'WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true; cleanup' EXIT
start_xvfb 1024x768x24
"$wine" "$prefix"
drive_c=$prefix/drive_c
phase_done "making the prefix"

for arch in x86 x64; do
    name=KORVEX-Remote-$version-$arch
    folder=$drive_c/$([[ $arch == x64 ]] && echo "Program Files" || echo "Program Files (x86)")
    folder="$folder/KORVEX Remote"
    msiexec qn /i "$first/$name.msi" || fail "the signed $arch installer did not install"
    cmp -s "$folder/remote.exe" "$signed/$arch/zip/$name/remote.exe" \
        || fail "the $arch installer did not install its signed remote.exe"
    cmp -s "$folder/lista.dat" data/lista.dat || fail "the $arch installer put no sample in place"
    [[ $(products) == 1 ]] || fail "$(products) products registered after installing the $arch one"
    msiexec qn /x "$first/$name.msi" || fail "the signed $arch installer did not uninstall"
    [[ ! -e $folder && $(products) == 0 ]] || fail "the $arch installer left the program"
done
phase_done "installing and removing"

# box_up TITLE: a box with that title is shown (the program also has a hidden 1x1 window named
# "remote").
box_up() {
    local window
    for window in $(xdotool search --onlyvisible --name "^$1\$"); do
        [[ $(xdotool getwindowgeometry "$window") == *"Geometry: 1x1"* ]] || return 0
    done
    return 1
}

# search_finds TEXT: types TEXT into the program's search field and presses Enter; false when
# the program says it found nothing (a box titled "remote", which Enter closes). A box titled
# "Error" says the catalogue is missing.
search_finds() {
    xdotool type --delay 20 "$1"
    xdotool key Return
    for _ in $(seq 30); do
        ! box_up Error || fail "the portable program found no catalogue beside it"
        if box_up remote; then
            xdotool key Return
            return 1
        fi
        sleep 0.2
    done
}

# Each zip unpacked into the Wine user's own folder (its Documents is a link out of the prefix),
# the program started from there, a name of the sample searched, then one that is not in it.
user=$(whoami)
for arch in x86 x64; do
    name=KORVEX-Remote-$version-$arch
    unzip -q "$first/$name.zip" -d "$drive_c/users/$user"
    "$wine" "$prefix" "C:\\users\\$user\\$name\\remote.exe" &
    app=$!
    for _ in $(seq 300); do
        xdotool search --onlyvisible --name '^KORVEX Remote$' >/dev/null && break
        sleep 0.2
    done
    window=$(xdotool search --onlyvisible --name '^KORVEX Remote$' | head -n 1)
    [[ -n $window ]] || fail "the portable $arch program shows no window"
    xdotool windowfocus --sync "$window"
    search_finds ChessStar || fail "the portable $arch program did not find ChessStar in its sample"
    xdotool key --repeat 9 BackSpace
    ! search_finds 'not a program name' || fail "the portable $arch program found what is not there"
    "$wine" "$prefix" taskkill /im remote.exe >/dev/null 2>&1 || true
    wait "$app" || fail "the portable $arch program did not end with exit code 0"
    app=
done
phase_done "the portable programs"
# The prefix is most of the space the test takes. Its session ends first, then the watcher that
# scripts/windows/wine.sh started with it: that asks for the server every 5 s, and each asking
# writes a note into the prefix, so it is let end (at its first asking after the server is gone)
# before the prefix goes.
WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -w 2>/dev/null || true
while pgrep -f "end_when_idle $prefix\$" >/dev/null; do
    sleep 1
done
rm -rf "$prefix"

echo "test-release: passed in $((SECONDS - start)) s"
