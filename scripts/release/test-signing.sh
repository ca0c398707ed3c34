# shellcheck shell=bash
# Sourced by scripts/test-release.sh: the throwaway settings of its signed release beyond the
# code-signing certificate, and the checks of what they sign.
#
#   channel_test_keys FOLDER   an OpenPGP key (with a passphrase) and a time-stamping authority
#                              of its own, started on 127.0.0.1; sets $channel_release_env to the
#                              release's settings for them (an array of VARIABLE=VALUE) and a
#                              free port on 127.0.0.1 as RELEASE_BASE_URL, where
#                              scripts/release/test-channels.sh serves the release
#   timestamp_verifies FILE CA the file's Authenticode signature, made with a certificate of
#                              CA, carries an RFC 3161 timestamp from that authority, and both
#                              verify
#   channel_test_done          ends the authority

channel_test_keys() {
    local folder=$1 port
    mkdir -m 700 "$folder/openpgp" "$folder/tsa"
    openssl rand -hex 16 >"$folder/openpgp.password"
    gpg --homedir "$folder/openpgp" --batch --quiet --pinentry-mode loopback \
        --passphrase-file "$folder/openpgp.password" \
        --quick-gen-key "KORVEX Remote test archive <archive@example.org>" ed25519 sign 2d
    gpg --homedir "$folder/openpgp" --batch --pinentry-mode loopback \
        --passphrase-file "$folder/openpgp.password" --armor \
        --export-secret-keys >"$folder/openpgp.asc"
    gpgconf --homedir "$folder/openpgp" --kill all

    # The authority's certificate, issued by a CA of its own, for time stamping only.
    local tsa=$folder/tsa
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=KORVEX Remote test TSA CA" \
        -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign \
        -keyout "$tsa/ca.key" -out "$tsa/ca.pem" 2>/dev/null
    openssl req -new -newkey rsa:2048 -nodes -subj "/CN=KORVEX Remote test TSA" \
        -keyout "$tsa/tsa.key" -out "$tsa/tsa.csr" 2>/dev/null
    openssl x509 -req -in "$tsa/tsa.csr" -CA "$tsa/ca.pem" -CAkey "$tsa/ca.key" -days 2 \
        -set_serial 2 -extfile <(printf '%s\n' 'extendedKeyUsage=critical,timeStamping' \
            'keyUsage=critical,digitalSignature') -out "$tsa/tsa.pem" 2>/dev/null
    python3 scripts/release/tsa.py "$tsa" $$ 2>"$tsa/log" &
    tsa_server=$!
    for _ in $(seq 50); do
        [[ -s $tsa/port ]] && break
        sleep 0.1
    done
    [[ -s $tsa/port ]] || fail "the time-stamping authority did not start: $(cat "$tsa/log")"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    # shellcheck disable=SC2034 # for scripts/test-release.sh
    channel_release_env=(SIGN_OPENPGP_KEY="$folder/openpgp.asc"
        SIGN_OPENPGP_PASSWORD_FILE="$folder/openpgp.password"
        SIGN_TIMESTAMP_URL="http://127.0.0.1:$(cat "$tsa/port")/"
        RELEASE_BASE_URL="http://127.0.0.1:$port/korvex-remote")
    tsa_ca=$tsa/ca.pem
}

timestamp_verifies() {
    local report
    report=$(osslsigncode verify -CAfile "$2" -TSA-CAfile "$tsa_ca" -in "$1" 2>&1) \
        || fail "the signature of $1 does not verify with its timestamp: $report"
    grep -q '^Timestamp Server Signature verification: ok' <<<"$report" \
        || fail "the signature of $1 carries no timestamp that verifies: $report"
}

channel_test_done() {
    kill "$tsa_server" 2>/dev/null || true
}
