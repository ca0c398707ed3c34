#!/usr/bin/env bash
# The Debian archive found in apt sources of every form apt takes, each row a folder of its own
# in place of /etc/apt.
#   debian_archive_test.sh SCRIPTS_LIB
set -euo pipefail
# shellcheck source=scripts/lib/debian-archive.sh
source "$1/debian-archive.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 rows=0
mirror=http://mirror.example/debian
security=http://mirror.example/debian-security

# row NAME EXPECTED [FILE CONTENT]...: an apt folder holding each FILE with its CONTENT (@ there
# stands for the folder) must give the URI EXPECTED, or with EXPECTED "none" a clear error.
row() {
    local name=$1 expected=$2 apt=$work/$((++rows)) found status=0
    shift 2
    mkdir -p "$apt/sources.list.d"
    while (($#)); do
        printf '%s\n' "${2//@/$apt}" >"$apt/$1"
        shift 2
    done
    found=$(debian_archive "$apt" 2>"$apt.err") || status=$?
    if [[ $expected == none ]]; then
        if ((status == 0)) || ! grep -q 'no Debian archive' "$apt.err"; then
            echo "FAIL $name: expected the error, got status $status, '$found', '$(cat "$apt.err")'"
            failures=$((failures + 1))
        fi
    elif ((status != 0)) || [[ $found != "$expected" ]]; then
        echo "FAIL $name: expected $expected, got status $status, '$found', '$(cat "$apt.err")'"
        failures=$((failures + 1))
    fi
}

row "one line" $mirror \
    sources.list "deb $mirror bookworm main"
row "trailing slash" $mirror \
    sources.list "deb $mirror/ bookworm main contrib"
row "tabs and blanks" $mirror \
    sources.list $'  deb\t'"$mirror"$'\t bookworm  main'
row "options in brackets" $mirror \
    sources.list "deb [arch=amd64,i386 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror/ bookworm main"
row "options with blanks inside the brackets" $mirror \
    sources.list "deb [ arch=amd64 trusted=yes ] $mirror bookworm main"
row "deb-src and security first" $mirror \
    sources.list "deb-src $mirror bookworm main
deb $security bookworm-security main
deb $mirror bookworm main"
row "deb-src only" none \
    sources.list "deb-src $mirror bookworm main"
row "commented lines" $mirror \
    sources.list "# deb http://old.example/debian bookworm main
#deb http://old.example/debian bookworm main
deb $mirror bookworm main # the mirror"
row ".list in sources.list.d, sources.list empty" $mirror \
    sources.list "" sources.list.d/debian.list "deb $mirror/ bookworm main"
row ".list in sources.list.d without sources.list" $mirror \
    sources.list.d/debian.list "deb $mirror bookworm main"
row "files neither .list nor .sources are not read" $mirror \
    sources.list.d/a.list.disabled "deb http://old.example/debian bookworm main" \
    sources.list.d/b.list.save "deb http://old.example/debian bookworm main" \
    sources.list.d/c.list "deb $mirror bookworm main"
row "sources.list before sources.list.d" $mirror \
    sources.list "deb $mirror bookworm main" sources.list.d/a.list "deb http://other.example/debian bookworm main"
row "sources.list.d by name, whichever the kind" $mirror \
    sources.list.d/a.sources "Types: deb
URIs: $mirror
Suites: bookworm
Components: main" \
    sources.list.d/b.list "deb http://other.example/debian bookworm main"
row "deb822" $mirror \
    sources.list.d/debian.sources "Types: deb
# the archive itself
URIs: $mirror/
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: bookworm-security
Components: main"
row "deb822 security first, several URIs, any letter case" $mirror \
    sources.list.d/debian.sources "types: deb deb-src
uris: $security
suites: bookworm-security

TYPES: deb-src deb
URIS: http://mirror.example/ubuntu
  $mirror
SUITES: bookworm"
row "deb822 deb-src only and disabled stanzas" none \
    sources.list.d/debian.sources "Types: deb-src
URIs: $mirror
Suites: bookworm

Types: deb
URIs: $mirror
Suites: bookworm
Enabled: no"
row "deb822 stanza disabled, the next one taken" $mirror \
    sources.list.d/debian.sources "Types: deb
URIs: http://old.example/debian
Suites: bookworm
Enabled: no

Types: deb
URIs: $mirror
Suites: bookworm
Enabled: yes"
row "mirror list" $mirror \
    sources.list.d/debian.sources "Types: deb
URIs: mirror+file://@/mirrors.list
Suites: bookworm" \
    mirrors.list "# the nearest first
$mirror/	priority:1
http://other.example/debian	priority:2"
row "no Debian archive at all" none \
    sources.list "deb $security bookworm-security main
deb https://packages.example/apt stable main" \
    sources.list.d/other.sources "Types: deb
URIs: https://packages.example/node
Suites: nodistro"
row "no sources" none

((failures == 0)) || exit 1
echo "every row passed"
