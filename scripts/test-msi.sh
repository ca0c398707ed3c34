#!/usr/bin/env bash
# The Windows installers under Wine, in a fresh 64-bit prefix with the 32-bit side of Wine, as on
# 64-bit Windows: what the packages hold (no script actions; each has the actions DLL of its own
# architecture), then a table of runs through install, upgrade, reinstall, the 32-bit and the
# 64-bit package replacing each other, an upgrade that fails on purpose, and removal, checking
# after each step the folder, the catalogue, the maker's key and the registered products.
# scripts/test-windows.sh runs it after the tests of the programs; it runs alone too.
set -euo pipefail
cd "$(dirname "$0")/.."

root=$PWD
wine=$root/scripts/wine.sh
x86=build-windows-x86
x64=build-windows-x64
export WINE32=${WINE32:-$root/$x86/wine32}
phases_of=test-msi
# shellcheck source=scripts/phases.sh
source scripts/phases.sh
# shellcheck source=scripts/installer-helpers.sh
source scripts/installer-helpers.sh

for preset in windows-x86 windows-x64; do
    [[ -f build-$preset/CMakeCache.txt ]] || cmake --preset "$preset"
    cmake --build --preset "$preset" --target msi
done
package_x86=$(ls $root/$x86/KORVEX-Remote-*-x86.msi)
package_x64=$(ls $root/$x64/KORVEX-Remote-*-x64.msi)
version=$(basename "$package_x64" -x64.msi)
version=${version#KORVEX-Remote-}

work=$root/$x64/installer-test
prefix=$work/prefix
drive_c=$prefix/drive_c
WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
rm -rf "$work"
mkdir -p "$work"

# --- what the packages hold --------------------------------------------------------------------

# No script actions: Windows Installer does not bring the script engine they need. The low six
# bits of an action's type name its kind; 5, 6, 21, 22, 37, 38, 53 and 54 are JScript and
# VBScript ones.
check_no_scripts() {
    local action type
    while read -r action type _; do
        case $((type & 63)) in
        5 | 6 | 21 | 22 | 37 | 38 | 53 | 54) fail "$1: $action is a script action (type $type)" ;;
        esac
    done < <(msiinfo export "$1" CustomAction | tail -n +4)
}

# check_actions PACKAGE FORMAT: the package's actions DLL is of its architecture, exports its
# actions under their plain names and needs no DLL beyond Windows' own.
check_actions() {
    local dll=$work/$(basename "$1").dll headers entry
    msiinfo extract "$1" Binary.catalogueactions.dll >"$dll"
    headers=$(x86_64-w64-mingw32-objdump -p "$dll")
    grep -q "file format $2\$" <<<"$headers" || fail "$1: the actions DLL is not $2"
    for entry in CatalogueActionData PlaceCatalogue UnplaceCatalogue RemoveSampleCatalogue \
        RestoreSampleCatalogue; do
        grep -qP "\] $entry\$" <<<"$headers" || fail "$1: the actions DLL does not export $entry"
    done
    sed -n 's/^\tDLL Name: //p' <<<"$headers" | grep -viqxE '(kernel32|msi|msvcrt)\.dll' \
        && fail "$1: the actions DLL needs a DLL that is not Windows' own"
    true
}

check_no_scripts "$package_x86"
check_no_scripts "$package_x64"
check_actions "$package_x86" pei-i386
check_actions "$package_x64" pei-x86-64

# make_package ARCH VERSION CATALOGUE OUTPUT: a package as the msi target makes it, of another
# version or with another sample catalogue.
make_package() {
    local build
    build=$([[ $1 == x64 ]] && echo $x64 || echo $x86)
    bash packaging/windows/make-package.sh "$1" "$2" "$build/bin/remote.exe" "$3" \
        winshell/remote.ico "$build/packaging/windows/actions/catalogueactions.dll" "$4"
}

# An earlier release with a shorter sample (Windows Installer compares the first three fields
# only), this version built again, which has a product code of its own, and a later version
# that fails after its files and its catalogue are in place: a deferred action (type 34, a
# program in a folder, in the script, with the installer's rights) that runs a command that fails.
earlier_sample=$work/earlier-sample.dat
head -n 100 data/lista.dat >"$earlier_sample"
for arch in x86 x64; do
    make_package $arch 0.99.3.0 "$earlier_sample" "$work/earlier-$arch.msi"
    make_package $arch "$version" data/lista.dat "$work/rebuilt-$arch.msi"
    make_package $arch 0.99.5.0 data/lista.dat "$work/failing-$arch.msi"
    msibuild "$work/failing-$arch.msi" -q "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('FailOnPurpose', 3106, 'SystemFolder', 'cmd.exe /c exit 1')" \
        -q "INSERT INTO InstallExecuteSequence (Action, Condition, Sequence) VALUES ('FailOnPurpose', 'NOT REMOVE', 4003)"
done
phase_done "checking and making the packages"

# --- the table ---------------------------------------------------------------------------------

# value_of KEY NAME: the string value NAME of KEY, or nothing. Read from an export, which is
# UTF-16, as reg query prints in the console's code page, which has no room for every letter of a
# folder's name.
value_of() {
    local file=$work/value.reg
    rm -f "$file"
    "$wine" "$prefix" reg export "$1" "$(windows_path "$file")" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | awk '/^\[/ { keys++ } keys == 1' \
        | sed -n "s/^\"$2\"=\"\(.*\)\"\$/\1/p" | sed 's/\\\\/\\/g'
}
install_path() {
    value_of "$1" "Install Path"
}

key_exists() {
    "$wine" "$prefix" reg query "$1" >/dev/null 2>&1
}

maker_x64='HKLM\Software\Pellandor'
maker_x86='HKLM\Software\Wow6432Node\Pellandor'
maker_of() {
    [[ $1 == x64 ]] && echo "$maker_x64" || echo "$maker_x86"
}
other() {
    [[ $1 == x64 ]] && echo x86 || echo x64
}
build_of() {
    [[ $1 == x64 ]] && echo $x64 || echo $x86
}

# unix_path WINDOWS-FOLDER: the folder inside the prefix.
unix_path() {
    local path=${1#C:\\}
    path=${path//\\//}
    echo "$drive_c/${path%/}"
}

# installed STEP ARCH EXPECTED: after STEP the package of ARCH is the one product registered,
# in the row's folder, with its program, sample, icon and shortcut; "Install Path" is that
# folder in ARCH's view of the registry and in no other; lista.dat is the file EXPECTED.
installed() {
    local folder
    folder=$(unix_path "$windows_folder")
    cmp -s "$folder/remote.exe" "$(build_of "$2")/bin/remote.exe" \
        || fail "$1: $folder/remote.exe is not the $2 program"
    [[ -f $folder/lista.dat.sample && -f $folder/remote.ico ]] \
        || fail "$1: no sample catalogue or icon in $folder"
    [[ -n $(find "$drive_c" -name 'KORVEX Remote.lnk') ]] || fail "$1: no Start-menu shortcut"
    [[ $(products) == 1 ]] || fail "$1: $(products) products registered instead of one"
    [[ $(install_path "$(maker_of "$2")") == "$windows_folder" ]] \
        || fail "$1: Install Path is '$(install_path "$(maker_of "$2")")'"
    [[ -z $(install_path "$(maker_of "$(other "$2")")") ]] \
        || fail "$1: Install Path is left in the other view of the registry"
    cmp -s "$folder/lista.dat" "$3" || fail "$1: lista.dat is not $(basename "$3")"
    shared_untouched "$1"
}

# removed STEP: nothing of the package is left but a catalogue of the user's own, and the
# maker's key only while another product keeps something in it.
removed() {
    local folder left
    folder=$(unix_path "$windows_folder")
    left=$(find "$drive_c" -iname '*korvex*' ! -path "$folder"
        find "$folder" -mindepth 1 ! -name lista.dat 2>/dev/null || true)
    [[ -z $left ]] || fail "$1 left: $left"
    if [[ $mine == own ]]; then
        cmp -s "$folder/lista.dat" "$own" || fail "$1 did not keep the user's catalogue"
    else
        [[ ! -e $folder ]] || fail "$1 left $folder"
    fi
    [[ -z $(install_path "$maker_x64")$(install_path "$maker_x86") ]] \
        || fail "$1 left Install Path"
    if [[ $shared == no ]]; then
        ! key_exists "$maker_x64" && ! key_exists "$maker_x86" || fail "$1 left the maker's key"
    fi
    [[ $(products) == 0 ]] || fail "$1: a product is still registered"
    shared_untouched "$1"
}

# Another product's value and subkey under the maker's key, in the view of its own build.
share_key() {
    "$wine" "$prefix" reg add "$(maker_of "$1")" /v "Shared Setting" /d "keep me" /f >/dev/null 2>&1
    "$wine" "$prefix" reg add "$(maker_of "$1")\\OtherProduct" /v Licence /d ABCD-1234 /f \
        >/dev/null 2>&1
}
shared_untouched() {
    [[ $shared == yes ]] || return 0
    [[ $(value_of "$(maker_of "$arch")" "Shared Setting") == 'keep me' ]] \
        || fail "$1 changed or removed the other product's value"
    [[ $(value_of "$(maker_of "$arch")\\OtherProduct" Licence) == ABCD-1234 ]] \
        || fail "$1 changed or removed the other product's key"
}

# start_once ARCH: starts the installed program, waits until it has recorded its folder, then
# closes its window as a user would (taskkill without /f sends WM_CLOSE) and expects exit code 0
# and the folder in the same view of the registry the package wrote it to. The package writes
# the same value, so it goes first.
start_once() {
    local program path status=0
    "$wine" "$prefix" reg delete "$(maker_of "$1")" /v "Install Path" /f >/dev/null 2>&1
    "$wine" "$prefix" "${windows_folder}remote.exe" &
    program=$!
    for _ in $(seq 600); do
        [[ -n $(install_path "$(maker_of "$1")") ]] && break
        sleep 0.5
    done
    "$wine" "$prefix" taskkill /im remote.exe >/dev/null 2>&1 || true
    wait $program || status=$?
    [[ $status == 0 ]] || fail "the $1 remote.exe ended with exit code $status"
    path=$(install_path "$(maker_of "$1")")
    [[ $path == "$windows_folder" ]] || fail "the $1 program recorded Install Path '$path'"
}

# jscript on|off: JScript working or disabled for the whole prefix, as WINEDLLOVERRIDES=jscript=d
# would (Wine reads the override on each start), and a script run to see that it is so.
jscript() {
    local probe=$work/probe.txt script state
    if [[ $1 == off ]]; then
        "$wine" "$prefix" reg add 'HKCU\Software\Wine\DllOverrides' /v jscript /d '' /f >/dev/null 2>&1
    else
        "$wine" "$prefix" reg delete 'HKCU\Software\Wine\DllOverrides' /v jscript /f >/dev/null 2>&1 \
            || true
    fi
    script=$(windows_path "$probe")
    printf 'new ActiveXObject("Scripting.FileSystemObject").CreateTextFile("%s").Close();\r\n' \
        "${script//\\/\\\\}" >"$work/probe.js"
    rm -f "$probe"
    "$wine" "$prefix" wscript //B "$(windows_path "$work/probe.js")" >/dev/null 2>&1 || true
    [[ -e $probe ]] && state=on || state=off
    [[ $state == "$1" ]] || fail "JScript is $state, not $1"
}

# Wine's session, and with it the window, runs on a virtual display of its own.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

"$wine" "$prefix" # the prefix, made once
phase_done "making the prefix"

# A catalogue of the user's own in place of the sample.
own=$work/own.dat
printf '[05/2026]Utilitare\tEditorul casei\tEditorul de texte al biroului\t;\r\n' >"$own"
custom='C:\Programe Ăş\KR\'

# One run per row: the package installed first (the other replaces it and is replaced in turn),
# the folder (the default one, or one given at the first install), whether the user puts a
# catalogue of their own in place of the sample, whether the maker's key is there already,
# shared with another product, and whether the script engine works. In the default folders the
# installed program is started once, to see that program and package agree on the registry.
for row in "x64 default sample no on" "x64 custom own yes off" "x86 default own no off" \
    "x86 custom sample yes on"; do
    read -r arch place mine shared engine <<<"$row"
    echo "test-msi: $arch first, folder $place, catalogue $mine, key shared $shared, jscript $engine"
    jscript "$engine"
    [[ $shared == no ]] || share_key "$arch"
    if [[ $place == custom ]]; then
        windows_folder=$custom
        chosen=(INSTALLDIR="$custom")
    else
        windows_folder=$([[ $arch == x64 ]] && echo 'C:\Program Files\KORVEX Remote\' \
            || echo 'C:\Program Files (x86)\KORVEX Remote\')
        chosen=()
    fi
    folder=$(unix_path "$windows_folder")

    msiexec /i "$work/earlier-$arch.msi" "${chosen[@]}" || fail "the earlier package did not install"
    installed "installing the earlier version" $arch "$earlier_sample"
    if [[ $mine == own ]]; then
        cp "$own" "$folder/lista.dat"
        expected=$own
    else
        expected=data/lista.dat
    fi

    # On Windows the failed upgrade puts the earlier version back as it was. Wine cannot: it
    # removes the earlier version in an msiexec of its own, committed at once, and gives the
    # rollback actions no CustomActionData, so a sample copied by the failed install stays.
    # What it shows: the installer fails, keeps the user's catalogue byte for byte and
    # registers nothing of the failed version; then the earlier version is put back by hand,
    # without the leftover sample.
    if msiexec /i "$work/failing-$arch.msi"; then
        fail "the package that fails on purpose installed"
    fi
    if [[ $mine == own ]]; then
        cmp -s "$folder/lista.dat" "$own" || fail "the failed upgrade did not keep the user's catalogue"
    else
        rm -f "$folder/lista.dat"
    fi
    [[ $(products) == 0 ]] || fail "the failed upgrade left a product registered"
    msiexec /i "$work/earlier-$arch.msi" "${chosen[@]}" || fail "the earlier package did not install"
    installed "putting the earlier version back" $arch "$([[ $mine == own ]] && echo "$own" || echo "$earlier_sample")"

    msiexec /i "$work/rebuilt-$arch.msi" || fail "the upgrade did not install"
    installed "the upgrade" $arch "$expected"
    if msiexec /i "$work/earlier-$arch.msi"; then
        fail "the earlier package installed over the later one"
    fi
    installed "refusing the earlier version" $arch "$expected"
    [[ $place == custom ]] || start_once $arch

    msiexec /i "$(ls $root/$(build_of "$(other $arch)")/KORVEX-Remote-*.msi)" \
        || fail "the $(other $arch) package did not replace the $arch one"
    installed "replacing by the $(other $arch) package" "$(other $arch)" "$expected"
    msiexec /i "$(ls $root/$(build_of $arch)/KORVEX-Remote-*.msi)" \
        || fail "the $arch package did not replace the $(other $arch) one"
    installed "replacing by the $arch package again" $arch "$expected"
    msiexec /i "$work/rebuilt-$arch.msi" || fail "the same version built again did not install"
    installed "reinstalling the same version" $arch "$expected"

    msiexec /x "$work/rebuilt-$arch.msi" || fail "the package did not uninstall"
    removed "the removal"
    msiexec /i "$(ls $root/$(build_of $arch)/KORVEX-Remote-*.msi)" "${chosen[@]}" \
        || fail "the package did not install again"
    installed "installing again" $arch "$expected"
    msiexec /x "$(ls $root/$(build_of $arch)/KORVEX-Remote-*.msi)" \
        || fail "the package did not uninstall again"
    removed "the removal again"

    # What the user and the other product left, and the folder above a chosen one, which is
    # not the installer's (it removes only the folders it names).
    rm -rf "$folder"
    [[ $place == default ]] || rmdir "$(dirname "$folder")"
    "$wine" "$prefix" reg delete "$maker_x64" /f >/dev/null 2>&1 || true
    "$wine" "$prefix" reg delete "$maker_x86" /f >/dev/null 2>&1 || true
    [[ -z $(find "$drive_c" -iname '*korvex*') ]] || fail "left after the row: $(find "$drive_c" -iname '*korvex*')"
    phase_done "the row"
done
jscript on

echo "test-msi: passed in $((SECONDS - start)) s"
