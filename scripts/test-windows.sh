#!/usr/bin/env bash
# The Windows part of the tests: builds the 32-bit and the 64-bit program, checks what kind of
# executables they are and that they need no DLL beyond Windows' own, runs both builds' tests
# under Wine (the 32-bit ones in 32-bit Wine under emulation, see scripts/wine32.sh), and tests
# the installers in a fresh Wine prefix: install, first start (which records the install path),
# upgrade, removal.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
root=$PWD
wine=$root/scripts/wine.sh
x86=build-windows-x86
# The 32-bit side of Wine, which the 32-bit build makes: WINE32=$wine32 "$wine" PREFIX ...
# runs 32-bit programs too, in prefixes it makes with the 32-bit DLLs.
wine32=$root/$x86/wine32
x64=build-windows-x64
start=$SECONDS
phase_start=$SECONDS

fail() {
    echo "test-windows: FAILED: $*" >&2
    exit 1
}

phase_done() {
    echo "test-windows: $1 took $((SECONDS - phase_start)) s"
    phase_start=$SECONDS
}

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

work=$root/$x64/installer-test
prefix=$work/prefix
drive_c=$prefix/drive_c
folder_x64="$drive_c/Program Files/KORVEX Remote"
folder_x86="$drive_c/Program Files (x86)/KORVEX Remote"
WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
rm -rf "$work"
mkdir -p "$work"


# package ARCH VERSION CATALOGUE OUTPUT: a package as the msi target makes it, of another
# version or with another sample catalogue (wixl takes its sources relative to where it runs).
package() {
    local build program catalogue icon script
    build=$([[ $1 == x64 ]] && echo $x64 || echo $x86)
    program=$(realpath --relative-to="$work" "$build/bin/remote.exe")
    catalogue=$(realpath --relative-to="$work" "$3")
    icon=$(realpath --relative-to="$work" winshell/remote.ico)
    script=$(realpath --relative-to="$work" packaging/windows/catalogue.js)
    (cd "$work" && wixl --arch "$1" -D Arch="$1" -D Version="$2" -D ProgramFile="$program" \
        -D CatalogueFile="$catalogue" -D IconFile="$icon" -D CatalogueScript="$script" \
        -o "$4" "$root/packaging/windows/remote.wxs")
}

cmake --build $x86 --target msi
cmake --build $x64 --target msi
package_x86=$(ls $root/$x86/KORVEX-Remote-*-x86.msi)
package_x64=$(ls $root/$x64/KORVEX-Remote-*-x64.msi)
program_x86=$x86/bin/remote.exe
program_x64=$x64/bin/remote.exe
version=$(basename "$package_x64" -x64.msi)
version=${version#KORVEX-Remote-}
# An earlier release with a shorter sample, for the upgrade (Windows Installer compares the
# first three fields only), and this version built again, which has a product code of its own.
earlier_sample=$work/earlier-sample.dat
head -n 100 data/lista.dat >"$earlier_sample"
package x64 0.99.3.0 "$earlier_sample" "$work/earlier-x64.msi"
package x64 "$version" data/lista.dat "$work/rebuilt-x64.msi"

# Wine takes / for the start of an option: packages are named by their Z: paths.
windows_path() {
    local path=$1
    echo "Z:${path//\//\\}"
}

# msiexec /i|/x PACKAGE, without any user interface.
msiexec() {
    "$wine" "$prefix" msiexec "$1" "$(windows_path "$2")" /qn
}

# value_of KEY NAME: the string value NAME of KEY, or nothing.
value_of() {
    "$wine" "$prefix" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' \
        | sed -n "s/^ *$2 *REG_SZ *//p"
}
install_path() {
    value_of "$1" "Install Path"
}

key_exists() {
    "$wine" "$prefix" reg query "$1" >/dev/null 2>&1
}

# How many products of ours Windows Installer has registered, 64-bit and 32-bit ones.
products() {
    local view
    for view in 'HKLM\Software' 'HKLM\Software\Wow6432Node'; do
        "$wine" "$prefix" reg query "$view\Microsoft\Windows\CurrentVersion\Uninstall" /s 2>/dev/null
    done | tr -d '\r' | grep -c 'DisplayName *REG_SZ *KORVEX Remote$' || true
}

# installed FOLDER PROGRAM KEY: the program, the sample catalogue, the icon, the key and the
# shortcut.
installed() {
    cmp -s "$1/remote.exe" "$2" || fail "$1/remote.exe is not the packaged program"
    [[ -f $1/lista.dat.sample ]] || fail "no sample catalogue in $1"
    [[ -f $1/remote.ico ]] || fail "no icon in $1"
    key_exists "$3" || fail "the installer did not create $3"
    [[ -n $(find "$drive_c" -name 'KORVEX Remote.lnk') ]] || fail "no Start-menu shortcut"
    [[ $(products) == 1 ]] || fail "$(products) products registered instead of one"
}

# removed FOLDER KEY: nothing of the package is left but a catalogue of the user's own, and the
# maker's key only while another product keeps something in it.
removed() {
    local left
    left=$(find "$drive_c" -iname '*korvex*' ! -path "$1"
        find "$1" -mindepth 1 ! -name lista.dat 2>/dev/null || true)
    [[ -z $left ]] || fail "left after removal: $left"
    [[ -e $1/lista.dat || ! -e $1 ]] || fail "the removal left the empty folder $1"
    [[ -z $(install_path "$2") ]] || fail "the removal left Install Path in $2"
    if [[ $shared == no ]]; then
        ! key_exists "$2" || fail "$2 is left"
    fi
    [[ $(products) == 0 ]] || fail "a product is still registered"
}

nothing_left() {
    local left
    left=$(find "$drive_c" -iname '*korvex*')
    [[ -z $left ]] || fail "left after removal: $left"
    ! key_exists 'HKLM\Software\Pellandor' || fail "HKLM\\Software\\Pellandor is left"
    ! key_exists 'HKLM\Software\Wow6432Node\Pellandor' || fail "the 32-bit maker's key is left"
    [[ $(products) == 0 ]] || fail "a product is still registered"
}

# Another product's value and subkey under the maker's key.
maker='HKLM\Software\Pellandor'
share_key() {
    "$wine" "$prefix" reg add "$maker" /v "Shared Setting" /d "keep me" /f >/dev/null 2>&1
    "$wine" "$prefix" reg add "$maker\\OtherProduct" /v Licence /d ABCD-1234 /f >/dev/null 2>&1
}

# check STEP EXPECTED: after STEP the catalogue is the file EXPECTED, or absent for "none"; and
# another product's data, if there was any, is untouched.
check() {
    if [[ $2 == none ]]; then
        [[ ! -e $folder_x64/lista.dat ]] || fail "$1 left the catalogue"
    else
        cmp -s "$folder_x64/lista.dat" "$2" || fail "after $1 lista.dat is not $(basename "$2")"
    fi
    if [[ $shared == yes ]]; then
        [[ $(value_of "$maker" "Shared Setting") == 'keep me' ]] \
            || fail "$1 changed or removed the other product's value"
        [[ $(value_of "$maker\\OtherProduct" Licence) == ABCD-1234 ]] \
            || fail "$1 changed or removed the other product's key"
    fi
}

# Starts the installed program, waits until it has recorded its folder, then closes its window
# as a user would (taskkill without /f sends WM_CLOSE) and expects exit code 0. The package
# writes the same value, so it goes first.
start_once() {
    local program path status=0
    "$wine" "$prefix" reg delete "$maker" /v "Install Path" /f >/dev/null 2>&1
    "$wine" "$prefix" 'C:\Program Files\KORVEX Remote\remote.exe' &
    program=$!
    for _ in $(seq 120); do
        [[ -n $(install_path "$maker") ]] && break
        sleep 0.5
    done
    "$wine" "$prefix" taskkill /im remote.exe >/dev/null 2>&1 || true
    wait $program || status=$?
    [[ $status == 0 ]] || fail "remote.exe ended with exit code $status"
    path=$(install_path "$maker")
    [[ $path == 'C:\Program Files\KORVEX Remote\' ]] || fail "Install Path is '$path'"
}

# Wine's session, and with it the window, runs on a virtual display of its own.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

"$wine" "$prefix" # the prefix, made once
phase_done "making the installer packages and the prefix"

# A catalogue of the user's own in place of the sample.
own=$work/own.dat
printf '[05/2026]Utilitare\tEditorul casei\tEditorul de texte al biroului\t;\r\n' >"$own"

# One run per row: whether the user puts a catalogue of their own in place of the earlier
# version's sample, and whether the maker's key is there already, shared with another product.
for row in "sample no" "own yes"; do
    read -r mine shared <<<"$row"
    echo "test-windows: catalogue $mine, maker's key shared: $shared"
    [[ $shared == no ]] || share_key
    msiexec /i "$work/earlier-x64.msi" || fail "the earlier package did not install"
    installed "$folder_x64" "$program_x64" "$maker"
    check "installing the earlier version" "$earlier_sample"
    if [[ $mine == own ]]; then
        cp "$own" "$folder_x64/lista.dat"
        expected=$own
    else
        expected=data/lista.dat
    fi

    msiexec /i "$package_x64" || fail "the package did not install over the earlier one"
    installed "$folder_x64" "$program_x64" "$maker"
    check "the upgrade" "$expected"
    if msiexec /i "$work/earlier-x64.msi"; then
        fail "the earlier package installed over the later one"
    fi
    check "refusing the earlier version" "$expected"
    start_once
    msiexec /i "$work/rebuilt-x64.msi" || fail "the same version built again did not install"
    installed "$folder_x64" "$program_x64" "$maker"
    check "reinstalling the same version" "$expected"

    msiexec /x "$work/rebuilt-x64.msi" || fail "the package did not uninstall"
    removed "$folder_x64" "$maker"
    check "the removal" "$([[ $mine == own ]] && echo "$own" || echo none)"
    msiexec /i "$package_x64" || fail "the package did not install again"
    check "installing again" "$expected"
    msiexec /x "$package_x64" || fail "the package did not uninstall again"
    removed "$folder_x64" "$maker"
done
# What the user and the other product left.
rm -rf "$folder_x64"
"$wine" "$prefix" reg delete "$maker" /f >/dev/null 2>&1
nothing_left

# The 32-bit package: its own Program Files and the 32-bit view of the registry.
msiexec /i "$package_x86" || fail "the 32-bit package did not install"
installed "$folder_x86" "$program_x86" 'HKLM\Software\Wow6432Node\Pellandor'
cmp -s "$folder_x86/lista.dat" data/lista.dat \
    || fail "the 32-bit package put no sample catalogue in place"
msiexec /x "$package_x86" || fail "the 32-bit package did not uninstall"
nothing_left
phase_done "the installers under Wine"

echo "test-windows: passed in $((SECONDS - start)) s"
