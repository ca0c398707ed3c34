# shellcheck shell=bash
# Sourced by the scripts that fetch packages from the machine's own Debian archive (debootstrap's
# roots, the 32-bit side of Wine), so that a machine set up to reach only its own mirror works.
#
#   debian_archive [APT_FOLDER]   prints the archive's URI, without a trailing slash: the first
#                                 binary ("deb") source whose path ends in /debian, in the order
#                                 apt reads them under APT_FOLDER (default /etc/apt):
#                                 sources.list, then sources.list.d's *.list and *.sources by
#                                 name. Fails with a message naming the files read when none is.
#
# It reads every form apt takes: one-line entries ("deb [options] URI SUITE COMPONENTS", with or
# without options, comments and a trailing slash) and deb822 stanzas (Types, URIs, Enabled, any
# letter case, continuation lines), and a mirror list (mirror+file:PATH), of which it takes the
# first mirror. deb-src entries, disabled stanzas and comments do not count.
debian_archive() {
    local apt=${1:-/etc/apt} files=() file uri=
    [[ -f $apt/sources.list ]] && files+=("$apt/sources.list")
    # apt reads the folder's files in the order of their names, whichever their kind.
    for file in "$apt"/sources.list.d/*; do
        [[ -f $file && ( $file == *.list || $file == *.sources ) ]] && files+=("$file")
    done
    if ((${#files[@]})); then
        uri=$(awk -f - "${files[@]}" <<'AWK'
# The first deb822 stanza or one-line entry that names a binary source under /debian wins.
function consider(uri,    list, line, first) {
    if (uri ~ /^mirror\+file:/) {
        list = uri
        sub(/^mirror\+file:(\/\/)?/, "", list)
        uri = ""
        while ((getline line < list) > 0) {
            sub(/#.*/, "", line)
            sub(/^[ \t]+/, "", line)
            if (line != "") { split(line, first, /[ \t]+/); uri = first[1]; break }
        }
        close(list)
    }
    sub(/\/+$/, "", uri)
    if (uri ~ /\/debian$/) { print uri; found = 1; exit }
}
function stanza_end(    n, i, word) {
    if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled !~ /^(no|false|off|0|disable|without)$/) {
        n = split(uris, word, /[ \t]+/)
        for (i = 1; i <= n; i++) if (word[i] != "") consider(word[i])
    }
    types = uris = enabled = key = ""
}
FNR == 1 { stanza_end(); deb822 = FILENAME ~ /\.sources$/ }
deb822 {
    if ($0 ~ /^#/) next
    if ($0 ~ /^[ \t]*$/) { stanza_end(); next }
    if ($0 ~ /^[ \t]/) { value = $0 }
    else {
        key = tolower(substr($0, 1, index($0, ":") - 1))
        value = substr($0, index($0, ":") + 1)
    }
    if (key == "types") types = types " " value
    else if (key == "uris") uris = uris " " value
    else if (key == "enabled") { gsub(/[ \t]/, "", value); enabled = tolower(value) }
    next
}
{
    line = $0
    sub(/#.*/, "", line)
    if (line !~ /^[ \t]*deb[ \t]/) next
    sub(/^[ \t]*deb[ \t]+/, "", line)
    if (line ~ /^\[/) sub(/^\[[^]]*\][ \t]*/, "", line)
    split(line, word, /[ \t]+/)
    consider(word[1])
}
END { if (!found) stanza_end() }
AWK
        )
    fi
    [[ -n $uri ]] || {
        echo "no Debian archive (a deb source whose path ends in /debian) in the apt sources:" \
            "${files[*]:-nothing under $apt}" >&2
        return 1
    }
    echo "$uri"
}
