# shellcheck shell=bash
# Sourced by scripts/release.sh (after it defines `fail`): what a release adds beside its
# downloads so that users get it through their package managers and can check where each file
# came from.
#
#   channel_settings          checks the settings below before anything is built; sets
#                             $openpgp (yes or no) and $base_url
#   channels_make RELEASE VERSION
#                             writes into RELEASE, which holds the downloads: the signed apt
#                             repository apt/ with its keyring and .sources file, the winget and
#                             Scoop manifests, the SPDX document, SHA256SUMS over every file and
#                             its signature SHA256SUMS.asc
#   apt_repository DIR DEB    a signed apt repository in DIR holding DEB (also used by the test
#                             for a later version)
#
# Settings, from the environment:
#   SIGN_OPENPGP_KEY=FILE            the maker's OpenPGP secret key, ASCII-armoured
#   SIGN_OPENPGP_PASSWORD_FILE=FILE  the file holding its passphrase, when it has one
#   RELEASE_BASE_URL=URL             where the release's files are published; the manifests and
#                                    the .sources file name it
# Passphrases are only read from files, so that they show in no process list.

channels_dir=$(dirname "${BASH_SOURCE[0]}")

# The placeholder address lives with the project's other settings, in CMakeLists.txt.
default_base_url() {
    sed -n 's/^set(REMOTE_RELEASE_BASE_URL *"\([^"]*\)".*/\1/p' \
        "$channels_dir/../../CMakeLists.txt"
}

# gpg_run ARG...: gpg on the release's own keyring, never the user's; the passphrase, if any,
# from its file.
gpg_run() {
    local options=(--homedir "$gnupg_home" --batch --quiet --no-tty --pinentry-mode loopback)
    [[ -z ${SIGN_OPENPGP_PASSWORD_FILE:-} ]] \
        || options+=(--passphrase-file "$SIGN_OPENPGP_PASSWORD_FILE")
    gpg "${options[@]}" "$@"
}

# The agent gpg starts for the private keyring ends with it.
gpg_done() {
    gpgconf --homedir "$gnupg_home" --kill all 2>/dev/null || true
    rm -rf "$gnupg_home"
}

channel_settings() {
    base_url=${RELEASE_BASE_URL:-}
    if [[ -z $base_url ]]; then
        base_url=$(default_base_url)
        [[ -n $base_url ]] || fail "CMakeLists.txt names no REMOTE_RELEASE_BASE_URL"
        base_url_placeholder=yes
    else
        base_url_placeholder=no
    fi
    base_url=${base_url%/}
    local address='^https?://[][A-Za-z0-9.:-]+(/[A-Za-z0-9._~%/-]*)?$'
    [[ $base_url =~ $address ]] \
        || fail "RELEASE_BASE_URL is not an http:// or https:// address: '$base_url'"

    openpgp=no
    if [[ -n ${SIGN_OPENPGP_PASSWORD_FILE:-} && -z ${SIGN_OPENPGP_KEY:-} ]]; then
        fail "SIGN_OPENPGP_PASSWORD_FILE is given without SIGN_OPENPGP_KEY"
    fi
    [[ -n ${SIGN_OPENPGP_KEY:-} ]] || return 0
    [[ -f $SIGN_OPENPGP_KEY && -r $SIGN_OPENPGP_KEY ]] \
        || fail "SIGN_OPENPGP_KEY is not a file it can read: $SIGN_OPENPGP_KEY"
    [[ -z ${SIGN_OPENPGP_PASSWORD_FILE:-} \
        || (-f $SIGN_OPENPGP_PASSWORD_FILE && -r $SIGN_OPENPGP_PASSWORD_FILE) ]] \
        || fail "SIGN_OPENPGP_PASSWORD_FILE is not a file it can read: $SIGN_OPENPGP_PASSWORD_FILE"
    grep -q -- '-----BEGIN PGP PRIVATE KEY BLOCK-----' "$SIGN_OPENPGP_KEY" \
        || fail "SIGN_OPENPGP_KEY holds no ASCII-armoured OpenPGP secret key"

    # A private folder of its own with a short path: gpg-agent's sockets are made in it, and a
    # socket's path may not be longer than 107 bytes, which a checkout's build folder can be.
    # Removed when the release ends, fails or is interrupted.
    gnupg_home=$(mktemp -d "${TMPDIR:-/tmp}/remote-gnupg.XXXXXXXX") \
        || fail "could not make a folder for the OpenPGP keyring"
    trap gpg_done EXIT
    gpg_run --import "$SIGN_OPENPGP_KEY" 2>"$gnupg_home/import.log" || {
        local why
        why=$(cat "$gnupg_home/import.log")
        fail "SIGN_OPENPGP_KEY could not be read: $why"
    }
    # One key that can sign, and its passphrase right: tried on a signature now rather than at
    # the end of the builds.
    openpgp_key=$(gpg_run --with-colons --list-secret-keys | awk -F: '$1 == "fpr" {print $10; exit}')
    local keys
    keys=$(gpg_run --with-colons --list-secret-keys | grep -c '^sec:' || true)
    if [[ $keys != 1 ]]; then
        fail "SIGN_OPENPGP_KEY holds $keys secret keys: give it the one that signs the release"
    fi
    # Into a file of its own: gpg deletes its output when signing fails.
    if ! echo test | gpg_run --local-user "$openpgp_key" --detach-sign -o "$gnupg_home/try.sig" \
        2>/dev/null; then
        fail "SIGN_OPENPGP_KEY cannot sign: its passphrase (SIGN_OPENPGP_PASSWORD_FILE) is" \
            "missing or wrong, or it has no signing key"
    fi
    gpgconf --homedir "$gnupg_home" --kill all
    openpgp=yes
}

# openpgp_sign IN OUT [--clearsign|--detach-sign]: an armoured signature with SHA-512, which
# Debian 13's apt requires (it refuses SHA-1).
openpgp_sign() {
    gpg_run --yes --local-user "$openpgp_key" --digest-algo SHA512 --armor "$3" -o "$2" "$1" \
        || fail "could not sign $1 with SIGN_OPENPGP_KEY"
}

apt_repository() {
    local dir=$1 deb=$2 name pool
    name=$(dpkg-deb -f "$deb" Package)
    pool=pool/main/${name:0:1}/$name
    mkdir -p "$dir/$pool" "$dir/dists/stable/main/binary-amd64"
    cp "$deb" "$dir/$pool/"
    (
        cd "$dir"
        apt-ftparchive packages pool >dists/stable/main/binary-amd64/Packages
        gzip -9n <dists/stable/main/binary-amd64/Packages >dists/stable/main/binary-amd64/Packages.gz
        # Dated by the commit, so that the unsigned part of the repository is reproducible; no
        # Valid-Until, since a release's repository is not refreshed.
        apt-ftparchive \
            -o APT::FTPArchive::Release::Origin="Pellandor" \
            -o APT::FTPArchive::Release::Label="KORVEX Remote" \
            -o APT::FTPArchive::Release::Suite=stable \
            -o APT::FTPArchive::Release::Codename=stable \
            -o APT::FTPArchive::Release::Architectures=amd64 \
            -o APT::FTPArchive::Release::Components=main \
            -o APT::FTPArchive::Release::Date="$(date -u -d "@$SOURCE_DATE_EPOCH" '+%a, %d %b %Y %H:%M:%S UTC')" \
            release dists/stable >Release.new
        mv Release.new dists/stable/Release
    ) || fail "apt-ftparchive could not make the repository in $dir"
    openpgp_sign "$dir/dists/stable/Release" "$dir/dists/stable/InRelease" --clearsign
    openpgp_sign "$dir/dists/stable/Release" "$dir/dists/stable/Release.gpg" --detach-sign
}

channels_make() {
    local release=$1 version=$2
    if [[ $openpgp == yes ]]; then
        apt_repository "$release/apt" "$release/korvex-remote_${version}_amd64.deb"
        gpg_run --export "$openpgp_key" >"$release/korvex-remote-archive-keyring.gpg"
        # deb822, as Debian asks of third-party repositories: the key applies to this one only.
        printf '%s\n' 'Types: deb' "URIs: $base_url/apt" 'Suites: stable' 'Components: main' \
            'Architectures: amd64' \
            'Signed-By: /usr/share/keyrings/korvex-remote-archive-keyring.gpg' \
            >"$release/korvex-remote.sources"
    fi
    python3 "$channels_dir/manifests.py" "$release" "$version" "$base_url" \
        || fail "could not write the winget and Scoop manifests"
    python3 "$channels_dir/sbom.py" "$release" "$version" "$base_url" "$(git rev-parse HEAD)" \
        || fail "could not write the SPDX document"
    (cd "$release" && find . -type f ! -name SHA256SUMS ! -name SHA256SUMS.asc -printf '%P\0' \
        | LC_ALL=C sort -z | xargs -0 sha256sum -- >SHA256SUMS)
    if [[ $openpgp == yes ]]; then
        openpgp_sign "$release/SHA256SUMS" "$release/SHA256SUMS.asc" --detach-sign
        echo "release.sh: the apt repository and SHA256SUMS are signed with the OpenPGP key" \
            "$openpgp_key"
        gpg_done
    else
        echo "release.sh: NO OPENPGP KEY: no SIGN_OPENPGP_KEY given, so there is no apt" \
            "repository and SHA256SUMS is not signed (no SHA256SUMS.asc)"
    fi
    [[ $base_url == https://* ]] \
        || echo "release.sh: $base_url is not HTTPS, and winget takes only HTTPS installers"
    [[ $base_url_placeholder == no ]] \
        || echo "release.sh: PLACEHOLDER ADDRESS: no RELEASE_BASE_URL given; the manifests" \
            "and the .sources file name $base_url"
}
