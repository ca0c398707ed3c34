#!/usr/bin/env bash
# Checks the package's metainfo against what software centres show, with the appstreamcli of the
# machine or root it runs in (the package test here, the Debian 13 test in its root):
#   validate-metainfo.sh FILE
# The pedantic validation must find nothing but the capital letters of the ID, which stays as it
# is (desktops keep what they know of a program under it), and, before AppStream 1.0, the
# developer element, which 1.0 wants in place of developer_name: the older validator does not
# know it, and its readers skip it. What the validator leaves optional the centres need: a
# summary they show whole (35 characters), the licence, the homepage, a default screenshot and
# a colour for light and for dark desktops.
set -euo pipefail
export LC_ALL=C.UTF-8 # a summary's length in characters

file=$1
faults=()
report=$(appstreamcli validate --pedantic --explain --no-net "$file" 2>&1) || faults+=("appstreamcli fails")
echo "$report"
before_1_0=
[[ $(appstreamcli --version) == *" version: 0."* ]] && before_1_0=yes
# An issue is a line "LEVEL: COMPONENT:LINE: TAG [WHAT]", its explanation indented below it.
while read -r tag what; do
    case "$tag $what" in
        "cid-contains-uppercase-letter "*) ;;
        "unknown-tag developer") [[ $before_1_0 ]] || faults+=("appstreamcli finds $tag $what") ;;
        *) faults+=("appstreamcli finds $tag $what") ;;
    esac
done < <(sed -n 's/^[EWIP]: [^ ]* //p' <<<"$report")
while read -r summary; do
    ((${#summary} <= 35)) || faults+=("the summary \"$summary\" is longer than 35 characters")
done < <(sed -n 's|^ *<summary[^>]*>\(.*\)</summary> *$|\1|p' "$file")
for wanted in '<project_license>' '<url type="homepage">https://' '<screenshot type="default">' \
    'scheme_preference="light"' 'scheme_preference="dark"'; do
    grep -qF "$wanted" "$file" || faults+=("no $wanted")
done
if ((${#faults[@]})); then
    for fault in "${faults[@]}"; do echo "FAIL: $file: $fault" >&2; done
    exit 1
fi
