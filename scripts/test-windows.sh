#!/usr/bin/env bash
# The Windows part of the tests: builds the 32-bit and the 64-bit program, checks what kind of
# executables they are and that they need no DLL beyond Windows' own, runs both builds' tests
# under Wine (the 32-bit ones in 32-bit Wine under emulation, see scripts/windows/wine32.sh), and tests
# the installers in a fresh Wine prefix: install, first start (which records the install path),
# upgrade, removal.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
root=$PWD
wine=$root/scripts/windows/wine.sh
x86=build-windows-x86
x64=build-windows-x64
phases_of=test-windows
# shellcheck source=scripts/lib/phases.sh
source scripts/lib/phases.sh

for preset in windows-x86 windows-x64; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j"$jobs"
done
phase_done "building both"

# --- what the executables are ------------------------------------------------------------------

# Windows' own DLLs, the only ones a program of ours may import: the C and C++ runtimes and the
# threads library are linked in.
system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|advapi32|shell32|ole32|oleaut32|uxtheme|version|msvcrt)\.dll$'

# check_pe FILE FORMAT SUBSYSTEM: the object format (pei-i386, pei-x86-64), the subsystem
# ("Windows GUI" or "Windows CUI") and the imports.
check_pe() {
    local file=$1 format=$2 subsystem=$3 headers dll
    headers=$(x86_64-w64-mingw32-objdump -p "$file")
    grep -q "file format $format\$" <<<"$headers" || fail "$file is not $format"
    grep -q "^Subsystem.*($subsystem)" <<<"$headers" || fail "$file is not a $subsystem program"
    while read -r dll; do
        [[ ${dll,,} =~ $system_dlls ]] || fail "$file imports $dll, which is not Windows' own"
    done < <(sed -n 's/^\tDLL Name: //p' <<<"$headers")
}

for build in $x86 $x64; do
    format=$([[ $build == "$x86" ]] && echo pei-i386 || echo pei-x86-64)
    for program in $build/tests/*/*_tests.exe; do
        check_pe "$program" $format "Windows CUI"
    done
    check_pe $build/bin/remote.exe $format "Windows GUI"
    # The version resource holds its strings in UTF-16.
    for expected in 0.99.4.1 0.99.2.1; do
        strings -el $build/bin/remote.exe | grep -qx $expected \
            || fail "$build/bin/remote.exe carries no version $expected"
    done
done
phase_done "checking the executables"

# The same tests for both: one left out of the 32-bit list (a test program that fails to list
# its tests there) would otherwise go unseen.
tests_of() {
    ctest --preset "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort
}
diff <(tests_of windows-x64) <(tests_of windows-x86) \
    || fail "the 32-bit build does not list the tests the 64-bit one does"
ctest --preset windows-x64 -j"$jobs"
phase_done "the 64-bit tests under Wine"
ctest --preset windows-x86 -j"$jobs"
phase_done "the 32-bit tests under emulated Wine"

# --- the installers ---------------------------------------------------------------------------

bash scripts/windows/test-msi.sh

echo "test-windows: passed in $((SECONDS - start)) s"
