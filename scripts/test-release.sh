#!/usr/bin/env bash
# The release (scripts/release.sh) made twice, from two clones of this commit in different
# folders, one after the other, under different umasks and time zones: every file must be the
# same, byte for byte. The second clone lies in a folder whose name has a blank and letters beyond
# ASCII, and holds build folders of an earlier configuration, which the release must not use.
# Then both made again, signed with a throwaway certificate: every signature verifies against
# it, and both give the unsigned installers' product codes and the same package codes. Releases
# that must be refused are refused before anything is built or deleted: a wrong password, a
# time-stamp service that does not answer, a clone git cannot read, a tree that is no clone; and
# one whose signing fails on its last file leaves the earlier release as it was. In a fresh Wine
# prefix the signed installers install and remove (each architecture once) and the portable zips,
# unpacked into the Wine user's own folder, start from there and search their sample. The
# version must be higher than the last tagged release's (vVERSION) whenever the packages differ.
# Only committed changes are tested: the clones take the commit.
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
version=$(sed -n 's/^project(korvex_remote VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)

# clone FOLDER [COMMIT]: a clone of the commit (this one by default) in $tests/FOLDER.
clone() {
    local folder=$tests/$1
    git clone -q --no-checkout "$root" "$folder"
    git -C "$folder" checkout -q --detach "${2:-$commit}"
}

# run_release FOLDER UMASK [VARIABLE=VALUE...]: release.sh in the clone $tests/FOLDER (made
# when missing), its output in $tests/FOLDER.log (slashes as dashes).
run_release() {
    [[ -d $tests/$1 ]] || clone "$1"
    (umask "$2" && env "${@:3}" bash "$tests/$1/scripts/release.sh" >"$tests/${1//\//-}.log" 2>&1)
}

# release FOLDER UMASK [VARIABLE=VALUE...]: the release made, as run_release.
release() {
    run_release "$@" \
        || fail "the release in $tests/$1 failed: $(tail -n 20 "$tests/${1//\//-}.log")"
}

# files_of FOLDER: each file of the release in the clone $tests/FOLDER with its checksum.
files_of() {
    [[ ! -d $tests/$1/build/release ]] \
        || (cd "$tests/$1" && find build/release -type f -print0 | LC_ALL=C sort -z \
            | xargs -0r sha256sum)
}

# refused WHY FOLDER MESSAGE [VARIABLE=VALUE...]: the release in $tests/FOLDER ends with MESSAGE
# (an extended regular expression) before building anything, and its build/release is as it was.
refused() {
    local before
    before=$(files_of "$2")
    ! run_release "$2" 022 "${@:4}" || fail "the release with $1 was made"
    local output=$tests/${2//\//-}.log
    grep -Eq "release.sh: .*$3" "$output" \
        || fail "the release with $1 did not say why: $(tail -n 5 "$output")"
    ! grep -q 'Built target' "$output" || fail "the release with $1 built before it was refused"
    [[ $(files_of "$2") == "$before" ]] || fail "the release with $1 changed build/release"
}

release a 022
phase_done "the first release"
# Build folders as an earlier commit's configuration left them, before the links went without a
# time: a release made through them would carry link times.
second="other folder Ștefan ăî/k"
clone "$second"
for folder in build-windows-x86 build-windows-x64 build/release-work/windows-x86 \
    build/release-work/windows-x64; do
    mkdir -p "$tests/$second/$folder"
    printf '%s\n' 'CMAKE_EXE_LINKER_FLAGS:STRING=-static' 'CMAKE_SHARED_LINKER_FLAGS:STRING=' \
        'CMAKE_MODULE_LINKER_FLAGS:STRING=' >"$tests/$second/$folder/CMakeCache.txt"
done
release "$second" 002 TZ=Pacific/Auckland
phase_done "the second release"

# --- the same bytes ----------------------------------------------------------------------------

first=$tests/a/build/release
second_release=$tests/$second/build/release
expected="KORVEX-Remote-$version-x64.msi KORVEX-Remote-$version-x64.zip
KORVEX-Remote-$version-x86.msi KORVEX-Remote-$version-x86.zip SHA256SUMS
korvex-remote-$version.spdx.json korvex-remote_${version}_amd64.deb scoop screenshots winget"
[[ $(LC_ALL=C ls "$first") == "$(tr ' ' '\n' <<<"$expected")" ]] \
    || fail "the release holds $(ls "$first" | tr '\n' ' ')"
(cd "$first" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
grep -q 'UNSIGNED' "$tests/a.log" || fail "the unsigned release does not say so"
grep -q 'NO OPENPGP KEY' "$tests/a.log" && grep -q 'PLACEHOLDER ADDRESS' "$tests/a.log" \
    || fail "the release without an OpenPGP key and an address does not say so"
for arch in x86 x64; do
    name=KORVEX-Remote-$version-$arch
    members=(LICENSE.txt README.txt lista.dat remote.exe remote.ico)
    [[ $(unzip -Z1 "$first/$name.zip" | tr '\n' ' ') == "$(printf "$name/%s " "${members[@]}")" ]] \
        || fail "$name.zip holds $(unzip -Z1 "$first/$name.zip" | tr '\n' ' ')"
    unzip -p "$first/$name.zip" "$name/lista.dat" | cmp -s - data/lista.dat \
        || fail "the lista.dat in $name.zip is not the sample"
done
# SHA256SUMS last: any difference shows first in the file it is in.
for file in $(cd "$first" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort) \
    SHA256SUMS; do
    cmp "$first/$file" "$second_release/$file" >&2 || {
        timeout 600 diffoscope --text - "$first/$file" "$second_release/$file" | head -n 200 >&2 || true
        fail "$file differs between the two clones"
    }
done
unsigned=$tests/unsigned
cp -r "$first" "$unsigned"
phase_done "comparing"

# --- the version --------------------------------------------------------------------------------

# version_grows CLONE: whether the version of the commit checked out in CLONE is right against
# the last release tagged before it (vVERSION, the tag a release gets): higher, or the same
# with the same packages, which only a release of the tagged commit can tell. With no release
# tagged yet (or a clone without its tags) there is nothing to compare.
version_grows() {
    local tag tagged ours
    tag=$(git -C "$1" describe --tags --abbrev=0 --match 'v[0-9]*' HEAD^ 2>/dev/null) || {
        echo "test-release: no release tagged before $(git -C "$1" rev-parse --short HEAD)"
        return 0
    }
    tagged=${tag#v}
    ours=$(sed -n 's/^project(korvex_remote VERSION \([0-9.]*\) .*/\1/p' "$1/CMakeLists.txt")
    if dpkg --compare-versions "$ours" eq "$tagged"; then
        [[ -d $tests/tagged ]] || clone tagged "$tag"
        release tagged 022
        diff -q "$first/SHA256SUMS" "$tests/tagged/build/release/SHA256SUMS" >/dev/null \
            || { echo "version $ours is $tag's, whose packages differ" >&2; return 1; }
    elif ! dpkg --compare-versions "$ours" gt "$tagged"; then
        echo "version $ours is not higher than the last release's, $tag" >&2
        return 1
    fi
}

version_grows "$tests/a" || fail "the version must be raised"
# A clone with a later release tagged on the commit before: this one must not be older.
clone tags
git -C "$tests/tags" tag "v9.$version" HEAD^
! version_grows "$tests/tags" 2>/dev/null \
    || fail "version $version passed for one after v9.$version"
git -C "$tests/tags" tag -d "v9.$version" >/dev/null
git -C "$tests/tags" tag v0.1 HEAD^
version_grows "$tests/tags" >/dev/null || fail "version $version failed after v0.1"
phase_done "the version"

# --- signed -------------------------------------------------------------------------------------

keys=$tests/keys
mkdir -m 700 "$keys"
openssl rand -hex 16 >"$keys/password"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=KORVEX Remote test signer" \
    -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning \
    -keyout "$keys/key.pem" -out "$keys/certificate.pem" 2>/dev/null
openssl pkcs12 -export -in "$keys/certificate.pem" -inkey "$keys/key.pem" \
    -passout "file:$keys/password" -out "$keys/signer.p12"
signing=(SIGN_PKCS12="$keys/signer.p12" SIGN_PASSWORD_FILE="$keys/password")
# shellcheck source=scripts/release/test-signing.sh
source scripts/release/test-signing.sh
channel_test_keys "$keys"
release a 022 "${signing[@]}" "${channel_release_env[@]}"
grep -q 'UNSIGNED' "$tests/a.log" && fail "the signed release says it is unsigned"
release "$second" 022 "${signing[@]}" "${channel_release_env[@]}"
phase_done "the two signed releases"

# codes MSI: the installer's product code and package code.
codes() {
    echo "$(msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p')" \
        "$(msiinfo suminfo "$1" | sed -n 's/^Revision number (UUID): //p')"
}
# Signing changes no product: the signed installers are the unsigned ones' products, and two
# signed runs give the same package codes (not the unsigned one's, being other files).
for arch in x86 x64; do
    name=KORVEX-Remote-$version-$arch.msi
    read -r product package < <(codes "$first/$name")
    read -r unsigned_product unsigned_package < <(codes "$unsigned/$name")
    [[ $product == "{"*"}" && $product == "$unsigned_product" ]] \
        || fail "the signed $name is product $product, the unsigned one $unsigned_product"
    [[ $package == "{"*"}" && $package != "$unsigned_package" ]] \
        || fail "the signed $name has the package code $package, the unsigned one $unsigned_package"
    again=$(codes "$second_release/$name")
    [[ $again == "$product $package" ]] \
        || fail "two signed runs give $name the codes $product $package and $again"
done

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
    # The licence, as Windows shows text, in the zip and in the installer.
    for file in "$signed/$arch/zip/$name/LICENSE.txt" \
        "$(find "$signed/$arch/msi" -name LICENSE.txt)"; do
        cmp -s "$file" <(sed 's/$/\r/' packaging/windows/LICENSE.txt) \
            || fail "$file is not packaging/windows/LICENSE.txt"
    done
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

# --- refused ------------------------------------------------------------------------------------

# Each is refused before anything is built, and the signed release stays in build/release.
echo wrong >"$keys/wrong-password"
refused "a wrong password" a "does not open with the password" \
    SIGN_PKCS12="$keys/signer.p12" SIGN_PASSWORD_FILE="$keys/wrong-password"
# Nothing listens on port 9 (discard) here: the time-stamp service does not answer.
refused "a time-stamp service that does not answer" a "could not sign" "${signing[@]}" \
    SIGN_TIMESTAMP_URL=http://127.0.0.1:9/
# A tree that is no clone, inside another checkout (this one's build folder).
mkdir "$tests/exported"
git archive "$commit" | tar -x -C "$tests/exported"
refused "an exported tree" exported "not a checkout of its own"
# A clone owned by another user: git refuses to read it for root unless told it is safe, and
# here nothing tells it so.
if ((EUID == 0)); then
    clone foreign
    mkdir -p "$tests/foreign/build/release"
    echo "an earlier release" >"$tests/foreign/build/release/SHA256SUMS"
    chown -R nobody: "$tests/foreign"
    refused "a clone git cannot read" foreign "git cannot read this checkout" \
        GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
else
    echo "test-release: not root, so no clone of another user's to try"
fi
# The signing tool failing on the last file it signs: what was made stays apart, and the release
# before it stays in build/release.
mkdir "$tests/failing-signer"
cat >"$tests/failing-signer/osslsigncode" <<'END'
#!/bin/sh
case "$*" in *-x64.msi*) echo "time-stamp service: no answer" >&2; exit 1 ;; esac
exec /usr/bin/osslsigncode "$@"
END
chmod +x "$tests/failing-signer/osslsigncode"
before=$(files_of a)
! run_release a 022 "${signing[@]}" PATH="$tests/failing-signer:$PATH" \
    || fail "the release was made although signing its x64 installer failed"
grep -q "could not sign .*x64.msi" "$tests/a.log" \
    || fail "the failed signing was not reported: $(tail -n 5 "$tests/a.log")"
[[ $(files_of a) == "$before" ]] || fail "a release whose last signing failed changed build/release"
phase_done "the refused releases"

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
    [[ -s $folder/LICENSE.txt ]] || fail "the $arch installer did not install LICENSE.txt"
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
