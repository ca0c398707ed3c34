#!/usr/bin/env bash
# The metainfo's releases as CMake makes them from Debian changelogs, each row a changelog of its
# own: any number of entries, newest first, and a clear error for an entry it cannot read.
#   metainfo_releases_test.sh CMAKE METAINFO_MODULE
set -euo pipefail
cmake=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'include(%s)\nmetainfo_releases(${CHANGELOG} releases)\nmessage(NOTICE "${releases}")\n' \
    "$2" >"$work/print.cmake"
failures=0 rows=0

# row NAME CHANGELOG EXPECTED: the releases made from CHANGELOG must be EXPECTED, or with
# EXPECTED "error: TEXT" CMake must stop with a message holding TEXT.
row() {
    local name=$1 changelog=$work/$((++rows)) found status=0
    printf '%s' "$2" >"$changelog"
    found=$("$cmake" -DCHANGELOG="$changelog" -P "$work/print.cmake" 2>&1) || status=$?
    if [[ $3 == error:* ]]; then
        # CMake wraps its messages.
        if ((status == 0)) || [[ $(tr -s ' \n' '  ' <<<"$found") != *"${3#error: }"* ]]; then
            printf 'FAIL %s: expected an error with "%s", got status %s:\n%s\n' "$name" "${3#error: }" "$status" "$found"
            failures=$((failures + 1))
        fi
    elif ((status != 0)) || [[ $found != "$3" ]]; then
        printf 'FAIL %s: expected\n%s\ngot status %s:\n%s\n' "$name" "$3" "$status" "$found"
        failures=$((failures + 1))
    fi
}

release() { # VERSION DATE ITEM...: one <release> as the metainfo holds it
    printf '    <release version="%s" date="%s">\n      <description>\n        <ul>\n' "$1" "$2"
    shift 2
    printf '          <li>%s</li>\n' "$@"
    printf '        </ul>\n      </description>\n    </release>\n'
}

row "one entry" "korvex-remote (0.99.4.1) unstable; urgency=medium

  * Packaged for Debian: the program in /opt/korvex-remote with its sample
    catalogue, a launcher entry.

 -- KORVEX Remote developers <korvex-remote@pellandor.example>  Wed, 16 Dec 2026 12:00:00 +0000
" "$(release 0.99.4.1 2026-12-16 "Packaged for Debian: the program in /opt/korvex-remote with its sample catalogue, a launcher entry.")"

row "entries newest first; semicolons, brackets and markup in items; a one-digit day" \
"korvex-remote (0.99.5.0) unstable; urgency=medium

  * Kept the catalogue; [also] a link & <its> file.
  * Second item
    on two lines,
    three.

 -- Dev <dev@pellandor.example>  Fri, 8 Jan 2027 09:00:00 +0000

korvex-remote (0.99.4.2) unstable; urgency=low

  * Between.

 -- Dev <dev@pellandor.example>  Mon, 28 Dec 2026 09:00:00 +0100

korvex-remote (0.99.4.1) unstable; urgency=medium

  * First.

 -- Dev <dev@pellandor.example>  Wed, 16 Dec 2026 12:00:00 +0000" \
"$(release 0.99.5.0 2027-01-08 "Kept the catalogue; [also] a link &amp; &lt;its&gt; file." "Second item on two lines, three."
release 0.99.4.2 2026-12-28 Between.
release 0.99.4.1 2026-12-16 First.)"

row "an entry without its trailer before another" "korvex-remote (0.99.5.0) unstable; urgency=medium

  * New.

korvex-remote (0.99.4.1) unstable; urgency=medium

  * Old.

 -- Dev <dev@pellandor.example>  Wed, 16 Dec 2026 12:00:00 +0000
" "error: the entry of 0.99.5.0 has no trailer"

row "the last entry without its trailer" "korvex-remote (0.99.4.1) unstable; urgency=medium

  * Old.
" "error: the entry of 0.99.4.1 has no trailer"

row "a month that is none" "korvex-remote (0.99.4.1) unstable; urgency=medium

  * Old.

 -- Dev <dev@pellandor.example>  Wed, 16 Dez 2026 12:00:00 +0000
" "error: a valid date"

row "an entry without items" "korvex-remote (0.99.4.1) unstable; urgency=medium

 -- Dev <dev@pellandor.example>  Wed, 16 Dec 2026 12:00:00 +0000
" "error: its items"

row "no entry" "" "error: no entry"

((failures == 0)) || exit 1
echo "every row passed"
