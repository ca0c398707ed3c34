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
source=$(dirname "$(realpath "$0")")/remote.wxs
output=$(realpath -m "$7")
# wixl takes its sources relative to where it runs.
relative() {
    realpath --relative-to="$(dirname "$output")" "$1"
}
program=$(relative "$3")
catalogue=$(relative "$4")
icon=$(relative "$5")
actions=$(relative "$6")
(cd "$(dirname "$output")" && wixl --arch "$1" -D Arch="$1" -D Version="$2" \
    -D ProgramFile="$program" -D CatalogueFile="$catalogue" -D IconFile="$icon" \
    -D ActionsFile="$actions" -o "$output" "$source")
# wixl writes no rollback actions: they are deferred ones (1 + 0x400 in the script, 0x800 with
# the installer's rights) with the rollback bit, 0x100, added.
msibuild "$output" -q "UPDATE CustomAction SET Type = 3329 WHERE Action = 'UnplaceCatalogue' OR Action = 'RestoreSampleCatalogue'"
