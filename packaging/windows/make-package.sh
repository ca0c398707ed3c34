#!/usr/bin/env bash
# Makes the Windows installer from remote.wxs:
#   make-package.sh ARCH VERSION PROGRAM CATALOGUE ICON ACTIONS OUTPUT
# ARCH is x64 or x86, VERSION the product's version, PROGRAM remote.exe, CATALOGUE the sample
# lista.dat, ICON the program's icon, ACTIONS catalogueactions.dll of the same build.
set -euo pipefail

if (($# != 7)); then
    echo "usage: $0 ARCH VERSION PROGRAM CATALOGUE ICON ACTIONS OUTPUT" >&2
    exit 2
fi
here=$(dirname "$(realpath "$0")")
source=$here/remote.wxs
output=$(realpath -m "$7")
# The same files make the same package, byte for byte: the cabinet takes each file's date, so
# the files go in dated as the commit (or SOURCE_DATE_EPOCH), under fixed names, in UTC; the
# codes and the summary's dates are set afterwards (stamp-package.py).
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct)}
staged=$(mktemp -d "$output.files.XXXXXX")
trap 'rm -rf "$staged"' EXIT
cp "$3" "$staged/remote.exe"
cp "$4" "$staged/lista.dat"
cp "$5" "$staged/remote.ico"
cp "$6" "$staged/catalogueactions.dll"
touch -d "@$epoch" "$staged"/*
# wixl takes its sources relative to where it runs.
(cd "$staged" && TZ=UTC wixl --arch "$1" -D Arch="$1" -D Version="$2" \
    -D ProgramFile=remote.exe -D CatalogueFile=lista.dat -D IconFile=remote.ico \
    -D ActionsFile=catalogueactions.dll -D ProductCode=00000000-0000-0000-0000-000000000000 \
    -o "$output" "$source")
# wixl writes no rollback actions: they are deferred ones (1 + 0x400 in the script, 0x800 with
# the installer's rights) with the rollback bit, 0x100, added.
msibuild "$output" -q "UPDATE CustomAction SET Type = 3329 WHERE Action = 'UnplaceCatalogue' OR Action = 'RestoreSampleCatalogue'"
# Debian's Python, which has olefile.
/usr/bin/python3 "$here/stamp-package.py" "$output" "$epoch"
