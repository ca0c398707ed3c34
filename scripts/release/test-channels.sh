#!/usr/bin/env bash
# The channels of a signed release (scripts/release/channels.sh), as users meet them (as root):
#
#   SIGN_OPENPGP_KEY=KEY [SIGN_OPENPGP_PASSWORD_FILE=FILE] \
#       bash scripts/release/test-channels.sh RELEASE [COMMIT]
#
# RELEASE is a release folder signed with KEY, made from COMMIT (by default the commit of the
# checkout RELEASE is in) with a RELEASE_BASE_URL on 127.0.0.1, where this test serves it. gpgv verifies SHA256SUMS.asc and refuses a changed SHA256SUMS, which lists
# every file with its checksum; check-channels.py holds the manifests and the SPDX document
# against the files. Then in a Debian 12 root and a Debian 13 root of their own
# (scripts/debian/debian-root.sh): the repository added with the README's commands, the package
# installed with apt-get and started; a repository signed with another key and one whose
# Packages changed after signing are refused by apt and change nothing; and a later version,
# the release's package repacked under a higher version into a second repository made with the
# same key and served at the same address, comes with apt-get upgrade and keeps the user's
# catalogue byte for byte.
set -euo pipefail
cd "$(dirname "$0")/../.."

release=$(realpath "$1")
commit=${2:-$(git -C "$release" rev-parse HEAD)}
phases_of=test-channels
# shellcheck source=scripts/lib/phases.sh
source scripts/lib/phases.sh
# shellcheck source=scripts/debian/debian-root.sh
source scripts/debian/debian-root.sh
# shellcheck source=scripts/release/channels.sh
source scripts/release/channels.sh

version=$(sed -n 's/^project(korvex_remote VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[[ -f $release/korvex-remote.sources ]] \
    || fail "$release has no korvex-remote.sources: it was made without SIGN_OPENPGP_KEY"
base_url=$(sed -n 's|^URIs: \(.*\)/apt$|\1|p' "$release/korvex-remote.sources")
[[ $base_url =~ ^http://127\.0\.0\.1:([0-9]+)(/.*)$ ]] \
    || fail "the release's .sources names $base_url, not an address on 127.0.0.1 to serve it at"
port=${BASH_REMATCH[1]}
served_path=${BASH_REMATCH[2]}
work=$PWD/build/channels-test
rm -rf "$work"
mkdir -p "$work"

# --- the signed checksums ------------------------------------------------------------------------

keyring=$release/korvex-remote-archive-keyring.gpg
gpgv --keyring "$keyring" "$release/SHA256SUMS.asc" "$release/SHA256SUMS" 2>"$work/gpgv.log" \
    || fail "gpgv does not verify SHA256SUMS.asc: $(cat "$work/gpgv.log")"
# One digit of the first checksum changed.
awk 'NR == 1 { $0 = (/^0/ ? "1" : "0") substr($0, 2) } 1' "$release/SHA256SUMS" >"$work/SHA256SUMS"
! gpgv --keyring "$keyring" "$release/SHA256SUMS.asc" "$work/SHA256SUMS" 2>/dev/null \
    || fail "gpgv verifies a changed SHA256SUMS"
(cd "$release" && sha256sum --quiet --strict -c SHA256SUMS) || fail "SHA256SUMS does not match"
[[ $(cut -c 67- "$release/SHA256SUMS") == \
    "$(cd "$release" && find . -type f ! -name SHA256SUMS ! -name SHA256SUMS.asc -printf '%P\n' | sort)" ]] \
    || fail "SHA256SUMS does not list exactly the release's other files"
python3 scripts/release/check-channels.py "$release" "$version" "$base_url" "$commit" \
    || fail "the manifests or the SPDX document do not match the files"
# Each row changes one value in a copy of the release (hard links, each changed file written
# anew) and names the finding the check must report for it.
winget=winget/manifests/p/Pellandor/KorvexRemote/$version
zeros=$(printf '0%.0s' {1..64})
no_code='{00000000-0000-0000-0000-000000000000}'
while IFS='~' read -r file tool change finding; do
    rm -rf "$work/altered"
    cp -rl "$release" "$work/altered"
    if [[ $tool == sed ]]; then
        sed -i "$change" "$work/altered/$file"
    else
        jq "$change" "$work/altered/$file" >"$work/altered.json"
        mv "$work/altered.json" "$work/altered/$file"
    fi
    ! cmp -s "$release/$file" "$work/altered/$file" || fail "the row '$change' changes nothing"
    ! python3 scripts/release/check-channels.py "$work/altered" "$version" "$base_url" "$commit" \
        2>"$work/altered.log" || fail "the check passes $file with '$change'"
    grep -qF "$finding" "$work/altered.log" \
        || fail "with '$change' in $file, the check reports: $(cat "$work/altered.log")"
done <<EOF
$winget/Pellandor.KorvexRemote.installer.yaml~sed~0,/InstallerSha256/{/InstallerSha256/s/: ".*"/: "$zeros"/}~x64 installer: InstallerSha256 is
$winget/Pellandor.KorvexRemote.installer.yaml~sed~0,/^  ProductCode/{/^  ProductCode/s/: ".*"/: "$no_code"/}~x64 installer: ProductCode is
$winget/Pellandor.KorvexRemote.installer.yaml~sed~0,/UpgradeCode/{/UpgradeCode/s/: ".*"/: "$no_code"/}~x64 AppsAndFeaturesEntries: UpgradeCode is not
$winget/Pellandor.KorvexRemote.installer.yaml~sed~0,/InstallerUrl/{/InstallerUrl/s#/KORVEX#/old/KORVEX#}~x64 installer: InstallerUrl is
$winget/Pellandor.KorvexRemote.installer.yaml~sed~s/^ManifestVersion: .*/ManifestVersion: "1.5.0"/~its \$schema comment does not name
$winget/Pellandor.KorvexRemote.yaml~sed~s/^PackageVersion: .*/PackageVersion: "0.0.1"/~Pellandor.KorvexRemote.yaml: PackageVersion is not
scoop/korvex-remote.json~jq~.architecture."64bit".hash = "$zeros"~scoop 64bit: hash is not the zip's
scoop/korvex-remote.json~jq~.architecture."32bit".extract_dir = "KORVEX-Remote"~scoop 32bit: remote.exe is not in the zip's folder
scoop/korvex-remote.json~jq~.persist = "README.txt"~scoop: the catalogue is not persisted
korvex-remote-$version.spdx.json~jq~(.files[] | select(.fileName == "./opt/korvex-remote/remote") | .checksums[1].checksumValue) = "$zeros"~korvex-remote_${version}_amd64.deb: listed but not in it [('./opt/korvex-remote/remote'
korvex-remote-$version.spdx.json~jq~del(.files[] | select(.fileName | endswith("x86/remote.exe")))~in it but not listed [('./KORVEX-Remote-$version-x86/remote.exe'
korvex-remote-$version.spdx.json~jq~(.packages[] | select(.name | endswith(".msi")) | .checksums[1].checksumValue) = "$zeros"~the SHA-256 of KORVEX-Remote-$version-x64.msi is not
korvex-remote-$version.spdx.json~jq~.creationInfo.created = "2026-12-18"~created is malformed
EOF
rm -rf "$work/altered"
phase_done "the checksums, manifests and SPDX document"

# Settings given in part, unreadable or wrong stop the release with the reason, before it builds.
printf 'not the passphrase\n' >"$work/wrong-password"
while IFS='~' read -r settings finding; do
    ! (eval "export $settings" && fail() { echo "$*" >&2; exit 1; } && channel_settings) \
        2>"$work/settings.log" || fail "the settings $settings are taken"
    grep -qF "$finding" "$work/settings.log" \
        || fail "with $settings, the release says: $(cat "$work/settings.log")"
done <<EOF
SIGN_OPENPGP_KEY= SIGN_OPENPGP_PASSWORD_FILE=$work/wrong-password~without SIGN_OPENPGP_KEY
SIGN_OPENPGP_KEY=$work/missing.asc~SIGN_OPENPGP_KEY is not a file it can read
SIGN_OPENPGP_KEY=$keyring~holds no ASCII-armoured OpenPGP secret key
SIGN_OPENPGP_PASSWORD_FILE=$work/missing~SIGN_OPENPGP_PASSWORD_FILE is not a file it can read
SIGN_OPENPGP_PASSWORD_FILE=$work/wrong-password~its passphrase (SIGN_OPENPGP_PASSWORD_FILE) is missing or wrong
SIGN_OPENPGP_PASSWORD_FILE=~its passphrase (SIGN_OPENPGP_PASSWORD_FILE) is missing or wrong
RELEASE_BASE_URL=ftp://127.0.0.1/korvex-remote~RELEASE_BASE_URL is not an http:// or https:// address
RELEASE_BASE_URL='https://example.org/a b'~RELEASE_BASE_URL is not an http:// or https:// address
EOF
# A failed signature takes away the file gpg wrote it to, and the check signs on trial.
[[ -c /dev/null ]] || fail "checking the settings removed /dev/null"
phase_done "the settings"

# --- the repositories apt is given ---------------------------------------------------------------

# The later version: the same package under a higher version (its files are the same, and only
# the version decides what apt upgrades to).
later=$version+test1
dpkg-deb -R "$release/korvex-remote_${version}_amd64.deb" "$work/later-tree"
sed -i "s/^Version: .*/Version: $later/" "$work/later-tree/DEBIAN/control"
dpkg-deb -b "$work/later-tree" "$work/korvex-remote_${later}_amd64.deb" >/dev/null
channel_settings
SOURCE_DATE_EPOCH=$(date +%s) apt_repository "$work/later/apt" "$work/korvex-remote_${later}_amd64.deb"
# The same later repository signed with another key, and one whose package lists were changed
# after signing (a package name altered in both forms apt may fetch).
cp -r "$work/later" "$work/other-key"
gpg_done
(
    SIGN_OPENPGP_PASSWORD_FILE=
    gnupg_home=$work/gnupg-other
    mkdir -m 700 "$gnupg_home"
    gpg_run --passphrase '' --quick-gen-key "Somebody else <other@example.org>" ed25519 sign 1d
    openpgp_key=$(gpg_run --with-colons --list-secret-keys | awk -F: '$1 == "fpr" {print $10; exit}')
    for signature in InRelease:--clearsign Release.gpg:--detach-sign; do
        openpgp_sign "$work/other-key/apt/dists/stable/Release" \
            "$work/other-key/apt/dists/stable/${signature%%:*}" "${signature#*:}"
    done
    gpg_done
)
cp -r "$work/later" "$work/changed"
lists=$work/changed/apt/dists/stable/main/binary-amd64
sed -i 's/^Description: .*/Description: not what was signed/' "$lists/Packages"
gzip -9nf <"$lists/Packages" >"$lists/Packages.gz"

# serve NAME: the folder NAME of $work (or the release for "release") at the release's address.
site=$work/site
mkdir -p "$site$(dirname "$served_path")"
serve() {
    ln -sfn "$([[ $1 == release ]] && echo "$release" || echo "$work/$1")" "$site$served_path"
}
serve release
python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" >"$work/http.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
done
kill -0 "$server" 2>/dev/null || fail "could not serve on port $port: $(cat "$work/http.log")"

# The README's commands that add the repository, at the release's address.
mapfile -t add_commands < <(sed -n 's|^    \(wget .* https://.*/korvex-remote[-a-z.]*\)$|\1|p' README.md)
((${#add_commands[@]} == 2)) || fail "the README does not give the two commands that add the repository"
placeholder=$(default_base_url)

# installed: the package's version in the root, or nothing.
installed() {
    in_root dpkg-query -W -f='${Version}' korvex-remote 2>/dev/null || true
}
catalogue=/opt/korvex-remote/lista.dat
state() { md5sum "$root/var/lib/dpkg/status" "$root$catalogue"; }

for suite in bookworm trixie; do
    debian_root "$suite" wget "channels-$suite"
    for command in "${add_commands[@]}"; do
        in_root bash -c "${command//"$placeholder"/$base_url}" \
            || fail "on $suite, '$command' failed"
    done
    root_apt_get update >"$work/$suite-update.log" 2>&1 \
        || fail "on $suite, apt-get update failed: $(tail -n 5 "$work/$suite-update.log")"
    root_apt_get install -y korvex-remote >"$work/$suite-install.log" 2>&1 \
        || fail "on $suite, apt-get install korvex-remote failed: $(tail -n 10 "$work/$suite-install.log")"
    [[ $(installed) == "$version" ]] || fail "on $suite, apt-get installed version $(installed)"
    # The program starts, and runs until it is ended.
    status=0
    in_root env QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/korvex-remote >"$work/$suite-run.log" 2>&1 \
        || status=$?
    ((status == 124)) || fail "on $suite, the installed program ended with $status: $(cat "$work/$suite-run.log")"
    # The user's own catalogue.
    head -n 50 data/lista.dat >"$root$catalogue"
    cp "$root$catalogue" "$work/catalogue"
    before=$(state)

    # apt keeps the lists it had and says why (a warning, as the lists of earlier updates stay
    # in use); the upgrade that follows finds nothing new.
    for bad in other-key:"NO_PUBKEY\|Missing key" changed:"Hash Sum mismatch\|File has unexpected size"; do
        name=${bad%%:*}
        serve "$name"
        root_apt_get update >"$work/$suite-$name.log" 2>&1 || true
        grep -q "${bad#*:}" "$work/$suite-$name.log" \
            || fail "on $suite, apt did not refuse the repository $name: $(cat "$work/$suite-$name.log")"
        root_apt_get upgrade -y >>"$work/$suite-$name.log" 2>&1 \
            || fail "on $suite, apt-get upgrade failed after refusing $name"
        [[ $(state) == "$before" ]] || fail "on $suite, the refused repository $name changed the root"
    done

    serve later
    { root_apt_get update && root_apt_get upgrade -y; } >"$work/$suite-upgrade.log" 2>&1 \
        || fail "on $suite, apt-get upgrade failed: $(tail -n 10 "$work/$suite-upgrade.log")"
    [[ $(installed) == "$later" ]] || fail "on $suite, apt-get upgrade left version $(installed)"
    cmp -s "$root$catalogue" "$work/catalogue" || fail "on $suite, the upgrade changed the user's catalogue"
    serve release
    rm -rf "$root"
    phase_done "Debian $suite: added, installed, refused two bad repositories, upgraded"
done

kill "$server"
rm -rf "$work"
echo "test-channels: passed in $((SECONDS - start)) s"
