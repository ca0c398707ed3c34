#!/usr/bin/env bash
# Checks the package's metainfo against what software centres show, with the appstreamcli of the
# machine or root it runs in (the package test runs it here and in its Debian 13 root):
#   validate-metainfo.sh FILE
# The pedantic validation must find nothing but the capital letters of the ID, which stays as it
# is: desktops keep what they know of a program under it. What the validator leaves optional the
# centres need: a summary they show whole (35 characters), the licence, the homepage, a default
# screenshot and a colour for light and for dark desktops.
set -euo pipefail
export LC_ALL=C.UTF-8 # a summary's length in characters

file=$1
faults=()
report=$(appstreamcli validate --pedantic --explain --no-net "$file" 2>&1) || faults+=("appstreamcli fails")
echo "$report"
# An issue is a line "LEVEL: COMPONENT:LINE: TAG ...", its explanation indented below it.
while read -r tag; do
    [[ $tag == cid-contains-uppercase-letter ]] || faults+=("appstreamcli finds $tag")
done < <(sed -n 's/^[EWIP]: [^ ]* \([^ ]*\).*/\1/p' <<<"$report")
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
