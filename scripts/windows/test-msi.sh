#!/usr/bin/env bash
# The Windows installers under Wine, in a fresh 64-bit prefix with the 32-bit side of Wine, as on
# 64-bit Windows: what the packages hold (no script actions; each has the actions DLL of its own
# architecture; the summary's language is the product's), then a table of runs through install,
# upgrade from each earlier layout, reinstall, the 32-bit and the 64-bit package replacing each
# other, an upgrade that fails on purpose, repair and removal as Add/Remove Programs starts them,
# and REMOVE=Complete, at the row's UI level and with a copy of the program the user started
# elsewhere, checking after each step the folder, the catalogue, the user's copy, the maker's key,
# the registered products and what Add/Remove Programs shows.
# scripts/test-windows.sh runs it after the tests of the programs; it runs alone too, and with
# row numbers (scripts/windows/test-msi.sh 2 3) only those rows of the table.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/../.."

root=$PWD
wine=$root/scripts/windows/wine.sh
x86=build-windows-x86
x64=build-windows-x64
export WINE32=${WINE32:-$root/$x86/wine32}
phases_of=test-msi
# shellcheck source=scripts/lib/phases.sh
source scripts/lib/phases.sh
# shellcheck source=scripts/windows/installer-helpers.sh
source scripts/windows/installer-helpers.sh

# One run per row: the package installed first (the other replaces it and is replaced in turn),
# the folder (the default one, or one given at the first install: C:\Programe Ș\KR\, custom,
# or one longer than 260 characters, long), whether the user puts a catalogue of their own in
# place of the sample, whether the maker's key is there already, shared with another product,
# whether the script engine works, the layout of the earlier release (script needs the engine;
# none: this version is installed first, as the earlier releases cannot find a long folder
# again), the UI level of the upgrades, repair and removals (qn, qr, or full as a double-click
# gets), whether the user deleted lista.dat before the last removal, REMOVE=Complete, and
# whether the program file is deleted (by the user, or an antivirus program) before each step
# after the upgrade from the earlier release. Before the upgrade and before the removal the user
# starts a copy of the program in C:\Tools\, which records that folder as "Install Path"; after
# the upgrade the installed program is started once, to see that program and package agree on
# the registry.
rows=("x64 default sample no on script qr kept kept" "x64 custom own yes off native full kept kept"
    "x86 default own no on script full kept kept" "x86 custom sample yes off native qn deleted kept"
    "x64 custom own yes on native qn kept deleted" "x86 long own no on none qr kept kept")
(($#)) || set -- $(seq ${#rows[@]})
for number; do
    [[ $number =~ ^[1-9][0-9]*$ ]] && ((number <= ${#rows[@]})) \
        || fail "there is no row '$number': the rows are 1 to ${#rows[@]}"
done
# A row number that names no row runs nothing.
for wrong in 0 $((${#rows[@]} + 1)) 1x ''; do
    if out=$(bash "$self" "$wrong" 2>&1); then
        fail "row '$wrong' was run: $out"
    fi
    grep -q "there is no row '$wrong'" <<<"$out" || fail "row '$wrong' was not refused: $out"
done

for preset in windows-x86 windows-x64; do
    [[ -f build-$preset/CMakeCache.txt ]] || cmake --preset "$preset"
    cmake --build --preset "$preset" --target msi
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$x64/CMakeCache.txt")

work=$root/$x64/installer-test
prefix=$work/prefix
log=$work/msiexec.log
drive_c=$prefix/drive_c
WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
rm -rf "$work"
mkdir -p "$work"

build_of() {
    [[ $1 == x64 ]] && echo $x64 || echo $x86
}

# A package an earlier version left in each build folder, which is not this version's, and the
# clone named through a path with a blank and a letter beyond ASCII, as a clone in such a
# folder is: the packages are this version's, found there.
leftovers=()
trap 'rm -f "${leftovers[@]}"' EXIT
for arch in x86 x64; do
    old=$(build_of $arch)/KORVEX-Remote-0.0.0-$arch.msi
    [[ -e $old ]] || { echo 'not a package' >"$old" && leftovers+=("$old"); }
done
spelled="$work/the clone Ș"
ln -s "$root" "$spelled"
leftovers+=("$spelled")
# package_of ARCH: this version's package of ARCH.
package_of() {
    local package=$spelled/$(build_of "$1")/KORVEX-Remote-$version-$1.msi
    [[ -f $package ]] || fail "there is no package $package"
    echo "$package"
}
package_x86=$(package_of x86)
package_x64=$(package_of x64)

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
        RestoreSampleCatalogue EarlierFolderData RecordEarlierFolder RestoreInstallPath; do
        grep -qP "\] $entry\$" <<<"$headers" || fail "$1: the actions DLL does not export $entry"
    done
    sed -n 's/^\tDLL Name: //p' <<<"$headers" | grep -viqxE '(kernel32|advapi32|msi|msvcrt)\.dll' \
        && fail "$1: the actions DLL needs a DLL that is not Windows' own"
    true
}

# The summary information names the product's language, as deployment tools read it.
check_language() {
    local product summary
    product=$(msiinfo export "$1" Property | tr -d '\r' | awk -F '\t' '$1 == "ProductLanguage" { print $2 }')
    summary=$(msiinfo suminfo "$1" | sed -n 's/^Template: .*;//p')
    [[ $summary == "$product" ]] || fail "$1: the summary's language is $summary, the product's $product"
}

# The program is listed with the file version of its version resource, and without a hash,
# which Windows Installer keeps for unversioned files only.
check_program_version() {
    local listed resource
    listed=$(msiinfo export "$1" File | tr -d '\r' | awk -F '\t' '$1 == "remote.exe" { print $5 }')
    resource=$(strings -el "$(build_of "$2")/bin/remote.exe" | grep -A1 -x FileVersion | tail -n 1)
    [[ -n $listed && $listed == "$resource" ]] \
        || fail "$1: remote.exe is listed with the version '$listed', its resource says '$resource'"
    ! msiinfo export "$1" MsiFileHash | cut -f 1 | grep -qx remote.exe \
        || fail "$1: remote.exe is listed with a hash, as an unversioned file"
}

for arch in x86 x64; do
    package=$(package_of $arch)
    check_no_scripts "$package"
    check_language "$package"
    check_program_version "$package" $arch
done
check_actions "$package_x86" pei-i386
check_actions "$package_x64" pei-x86-64

# make_package ARCH VERSION CATALOGUE OUTPUT: a package as the msi target makes it, of another
# version or with another sample catalogue.
make_package() {
    local build
    build=$(build_of "$1")
    bash packaging/windows/make-package.sh "$1" "$2" "$build/bin/remote.exe" "$3" \
        winshell/remote.ico "$build/packaging/windows/actions/catalogueactions.dll" "$4"
}

# earlier_package LAYOUT ARCH: an earlier release with a shorter sample (Windows Installer compares
# the first three fields only), made from the sources of a layout the packages had:
#   script  its catalogue actions in JScript, "Install Path" its only record of the folder
#           (d955f10, the last of them)
#   native  the actions DLL (this build's, whose entry points are the same), the folder read
#           back from "Install Path" (eb3b37c, the last of them)
earlier_package() {
    local tree=$work/earlier-$1-$2 build
    build=$(build_of "$2")
    rm -rf "$tree"
    mkdir -p "$tree"
    if [[ $1 == script ]]; then
        git show d955f10:packaging/windows/remote.wxs >"$tree/remote.wxs"
        git show d955f10:packaging/windows/catalogue.js >"$tree/catalogue.js"
        cp "$build/bin/remote.exe" "$earlier_sample" winshell/remote.ico "$tree"
        (cd "$tree" && wixl --arch "$2" -D Arch="$2" -D Version=0.99.3.0 -D ProgramFile=remote.exe \
            -D CatalogueFile="$(basename "$earlier_sample")" -D IconFile=remote.ico \
            -D CatalogueScript=catalogue.js -o "$work/earlier-$1-$2.msi" remote.wxs)
    else
        git show eb3b37c:packaging/windows/remote.wxs >"$tree/remote.wxs"
        git show eb3b37c:packaging/windows/make-package.sh >"$tree/make-package.sh"
        bash "$tree/make-package.sh" "$2" 0.99.3.0 "$build/bin/remote.exe" "$earlier_sample" \
            winshell/remote.ico "$build/packaging/windows/actions/catalogueactions.dll" \
            "$work/earlier-$1-$2.msi"
    fi
}

# The earlier releases, this version built again, which has a product code of its own, and a
# later version that fails after its files and its catalogue are in place: a deferred action
# (type 34, a program in a folder, in the script, with the installer's rights) that runs a
# command that fails.
git cat-file -e "d955f10^{commit}" 2>/dev/null && git cat-file -e "eb3b37c^{commit}" 2>/dev/null \
    || fail "the earlier packages are made from the repository's history, which this clone lacks"
earlier_sample=$work/earlier-sample.dat
head -n 100 data/lista.dat >"$earlier_sample"
# Windows Installer compares the first three fields of a version.
later=$(awk -F. '{ print $1 "." $2 "." $3 + 1 ".0" }' <<<"$version")
for arch in x86 x64; do
    earlier_package script $arch
    earlier_package native $arch
    make_package $arch "$version" data/lista.dat "$work/rebuilt-$arch.msi"
    make_package $arch "$later" data/lista.dat "$work/failing-$arch.msi"
    msibuild "$work/failing-$arch.msi" -q "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('FailOnPurpose', 3106, 'SystemFolder', 'cmd.exe /c exit 1')" \
        -q "INSERT INTO InstallExecuteSequence (Action, Condition, Sequence) VALUES ('FailOnPurpose', 'NOT REMOVE', 4003)"
done
phase_done "checking and making the packages"

# --- the table ---------------------------------------------------------------------------------

# value_of KEY NAME: the string value NAME of KEY (a number as dword:HEX), or nothing. Read from an
# export, which is UTF-16, as reg query prints in the console's code page, which has no room for
# every letter of a folder's name.
value_of() {
    local file=$work/value.reg
    rm -f "$file"
    "$wine" "$prefix" reg export "$1" "$(windows_path "$file")" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | awk '/^\[/ { keys++ } keys == 1' \
        | sed -n "s/^\"$2\"=\(.*\)\$/\1/p" | sed 's/^"\(.*\)"$/\1/; s/\\\\/\\/g'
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

# unix_path WINDOWS-FOLDER: the folder inside the prefix.
unix_path() {
    local path=${1#C:\\}
    path=${path//\\//}
    echo "$drive_c/${path%/}"
}

# strays STEP [FOLDER]: no program or sample anywhere but in FOLDER and the user's copy in
# C:\Tools\, which is as the user left it.
strays() {
    local found
    found=$(find "$drive_c" -iname remote.exe -o -iname lista.dat.sample | sort \
        | grep -vxF -e "${2:-/}/remote.exe" -e "${2:-/}/lista.dat.sample" -e "$tools/remote.exe" \
        || true)
    [[ -z $found ]] || fail "$1: $found"
    [[ ! -e $tools ]] || { cmp -s "$tools/remote.exe" "$(build_of "$arch")/bin/remote.exe" \
        && cmp -s "$tools/lista.dat" "$tools_catalogue"; } || fail "$1 changed the copy in C:\\Tools"
}

# installed STEP ARCH EXPECTED [earlier]: after STEP the package of ARCH is the one product
# registered, in the row's folder, with its program, sample, icon and shortcut, and nothing of it
# elsewhere; "Install Path" is that folder in ARCH's view of the registry and in no other;
# lista.dat is the file EXPECTED; Add/Remove Programs shows the folder and no "Change" (not for
# an earlier release).
installed() {
    local folder key
    folder=$(unix_path "$windows_folder")
    cmp -s "$folder/remote.exe" "$(build_of "$2")/bin/remote.exe" \
        || fail "$1: $folder/remote.exe is not the $2 program"
    [[ -f $folder/lista.dat.sample && -f $folder/remote.ico ]] \
        || fail "$1: no sample catalogue or icon in $folder"
    strays "$1" "$folder"
    [[ -n $(find "$drive_c" -name 'KORVEX Remote.lnk') ]] || fail "$1: no Start-menu shortcut"
    [[ $(products) == 1 ]] || fail "$1: $(products) products registered instead of one"
    [[ $(install_path "$(maker_of "$2")") == "$windows_folder" ]] \
        || fail "$1: Install Path is '$(install_path "$(maker_of "$2")")'"
    [[ -z $(install_path "$(maker_of "$(other "$2")")") ]] \
        || fail "$1: Install Path is left in the other view of the registry"
    cmp -s "$folder/lista.dat" "$3" || fail "$1: lista.dat is not $(basename "$3")"
    shared_untouched "$1"
    [[ -z ${4:-} ]] || return 0
    key=$(arp_keys)
    [[ $(value_of "$key" InstallLocation) == "$windows_folder" ]] \
        || fail "$1: Add/Remove Programs shows the folder '$(value_of "$key" InstallLocation)'"
    [[ $(value_of "$key" NoModify) == dword:00000001 ]] || fail "$1: Add/Remove Programs offers Change"
}

# removed STEP: nothing of the package is left but a catalogue of the user's own, and the
# maker's key only while another product keeps something in it.
removed() {
    local folder left
    folder=$(unix_path "$windows_folder")
    left=$(find "$drive_c" -iname '*korvex*' ! -path "$folder"
        find "$folder" -mindepth 1 ! -name lista.dat 2>/dev/null || true)
    [[ -z $left ]] || fail "$1 left: $left"
    strays "$1"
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

# start_once FOLDER ARCH: starts the program of ARCH in FOLDER, waits until it has recorded its
# folder, then closes its window as a user would (taskkill without /f sends WM_CLOSE) and expects
# exit code 0 and the folder in the program's view of the registry. The package writes the same
# value, so it goes first.
start_once() {
    local program path status=0
    "$wine" "$prefix" reg delete "$(maker_of "$2")" /v "Install Path" /f >/dev/null 2>&1
    "$wine" "$prefix" "${1}remote.exe" &
    program=$!
    for _ in $(seq 600); do
        [[ -n $(install_path "$(maker_of "$2")") ]] && break
        sleep 0.5
    done
    "$wine" "$prefix" taskkill /im remote.exe >/dev/null 2>&1 || true
    wait $program || status=$?
    [[ $status == 0 ]] || fail "the $2 remote.exe in $1 ended with exit code $status"
    path=$(install_path "$(maker_of "$2")")
    [[ $path == "$1" ]] || fail "the $2 program in $1 recorded Install Path '$path'"
}

# The user's own copy of the program of the row's build in C:\Tools\, with a catalogue of the
# user's own, started there once, so that it records C:\Tools\ as "Install Path".
tools=$drive_c/Tools
tools_catalogue=$work/tools.dat
printf '[06/2026]Utilitare\tArhivatorul casei\tCopia din C:\\Tools\t;\r\n' >"$tools_catalogue"
start_tools() {
    mkdir -p "$tools"
    cp "$(build_of "$arch")/bin/remote.exe" "$tools/remote.exe"
    cp "$tools_catalogue" "$tools/lista.dat"
    start_once 'C:\Tools\' "$arch"
}

# lose_program: in the rows that delete it, the installed program file is gone, as when the user
# or an antivirus program deleted it; the installer must still find its folder.
lose_program() {
    [[ $program == kept ]] || rm "$folder/remote.exe"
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
trap 'rm -f "${leftovers[@]}"; kill $xvfb 2>/dev/null || true; WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

"$wine" "$prefix" # the prefix, made once
phase_done "making the prefix"

# A catalogue of the user's own in place of the sample, and a chosen folder with a letter that
# no Windows-125x code page has (Ș, S with a comma below).
own=$work/own.dat
printf '[05/2026]Utilitare\tEditorul casei\tEditorul de texte al biroului\t;\r\n' >"$own"
custom='C:\Programe Ș\KR\'
long="C:\\Programe lungi\\$(printf 'Catalogul de programe pe CD %02d\\' $(seq 9))"

for number; do
    read -r arch place mine shared engine layout ui last program <<<"${rows[number - 1]}"
    echo "test-msi: $arch first, folder $place, catalogue $mine, key shared $shared," \
        "jscript $engine, from the $layout layout, UI $ui, lista.dat $last before REMOVE=Complete," \
        "remote.exe $program"
    jscript "$engine"
    [[ $shared == no ]] || share_key "$arch"
    if [[ $place != default ]]; then
        windows_folder=$([[ $place == custom ]] && echo "$custom" || echo "$long")
        chosen=(INSTALLDIR="$windows_folder")
    else
        windows_folder=$([[ $arch == x64 ]] && echo 'C:\Program Files\KORVEX Remote\' \
            || echo 'C:\Program Files (x86)\KORVEX Remote\')
        chosen=()
    fi
    folder=$(unix_path "$windows_folder")
    package=$(package_of $arch)
    if [[ $layout == none ]]; then
        earlier=$package
        earlier_catalogue=data/lista.dat
        refused=$work/earlier-native-$arch.msi
    else
        earlier=$work/earlier-$layout-$arch.msi
        earlier_catalogue=$earlier_sample
        refused=$earlier
    fi

    msiexec qn /i "$earlier" "${chosen[@]}" || fail "the earlier package did not install"
    installed "installing the earlier version" $arch "$earlier_catalogue" earlier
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
    if msiexec qn /i "$work/failing-$arch.msi"; then
        fail "the package that fails on purpose installed"
    fi
    if [[ $mine == own ]]; then
        cmp -s "$folder/lista.dat" "$own" || fail "the failed upgrade did not keep the user's catalogue"
    else
        rm -f "$folder/lista.dat"
    fi
    [[ $(products) == 0 ]] || fail "the failed upgrade left a product registered"
    msiexec qn /i "$earlier" "${chosen[@]}" || fail "the earlier package did not install"
    installed "putting the earlier version back" $arch \
        "$([[ $mine == own ]] && echo "$own" || echo "$earlier_catalogue")" earlier

    start_tools
    msiexec $ui /i "$work/rebuilt-$arch.msi" || fail "the upgrade did not install"
    installed "the upgrade" $arch "$expected"
    if msiexec qn /i "$refused"; then
        fail "the earlier package installed over the later one"
    fi
    installed "refusing the earlier version" $arch "$expected"
    # Wine starts no program from a folder longer than 260 characters.
    [[ $place == long ]] || start_once "$windows_folder" $arch

    lose_program
    msiexec $ui /i "$(package_of "$(other $arch)")" \
        || fail "the $(other $arch) package did not replace the $arch one"
    installed "replacing by the $(other $arch) package" "$(other $arch)" "$expected"
    lose_program
    msiexec $ui /i "$package" || fail "the $arch package did not replace the $(other $arch) one"
    installed "replacing by the $arch package again" $arch "$expected"
    lose_program
    msiexec $ui /i "$work/rebuilt-$arch.msi" || fail "the same version built again did not install"
    installed "reinstalling the same version" $arch "$expected"
    # Add/Remove Programs repairs and removes by product code, from the package Windows keeps.
    lose_program
    msiexec $ui /i "$(product_code)" REINSTALL=ALL REINSTALLMODE=omus || fail "the repair failed"
    installed "the repair" $arch "$expected"

    start_tools
    lose_program
    msiexec $ui /x "$(product_code)" || fail "the package did not uninstall"
    removed "the removal"
    if [[ $mine == own ]]; then
        grep -aq "RemoveSampleCatalogue: keeps .*lista.dat: it is not the sample" "$log" \
            || fail "the removal did not log that it kept the user's catalogue"
    fi
    msiexec qn /i "$package" "${chosen[@]}" || fail "the package did not install again"
    installed "installing again" $arch "$expected"
    [[ $last == kept ]] || rm "$folder/lista.dat"
    lose_program
    msiexec $ui /i "$package" REMOVE=Complete || fail "REMOVE=Complete failed"
    [[ $last == kept ]] || mine=sample
    removed "REMOVE=Complete"

    # What the user and the other product left, and the folder above a chosen one, which is
    # not the installer's (it removes only the folders it names).
    rm -rf "$folder" "$tools"
    [[ $place == default ]] || rmdir -p --ignore-fail-on-non-empty "$(dirname "$folder")"
    "$wine" "$prefix" reg delete "$maker_x64" /f >/dev/null 2>&1 || true
    "$wine" "$prefix" reg delete "$maker_x86" /f >/dev/null 2>&1 || true
    [[ -z $(find "$drive_c" -iname '*korvex*') ]] || fail "left after the row: $(find "$drive_c" -iname '*korvex*')"
    phase_done "the row"
done
jscript on

echo "test-msi: passed in $((SECONDS - start)) s"
