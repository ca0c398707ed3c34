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
sed 's/$/\r/' "$here/LICENSE.txt" >"$staged/LICENSE.txt"
touch -d "@$epoch" "$staged"/*
# The program's component code of each build: the one wixl made from the component's folder and
# file for the earlier packages, kept for good so that each package finds where either build is
# installed.
declare -A program_component=([x64]='{F737D5AD-42F0-54FB-8341-1BA75E33454F}'
    [x86]='{66E66D81-EE97-59F8-A1A1-5C12616C7DA8}')
own=${program_component[$1]}
other=${program_component[$([[ $1 == x64 ]] && echo x86 || echo x64)]}
# The views of the registry the package's own record of its folder is in: each build's own
# (RegLocator's type 2 reads a value as it is, 16 added reads the 64-bit view).
declare -A record_view=([x64]=18 [x86]=2)
own_view=${record_view[$1]}
other_view=${record_view[$([[ $1 == x64 ]] && echo x86 || echo x64)]}
record_key='Software\Pellandor\KORVEX Remote'
# The program's file version, from the fixed part of its version resource (VS_FIXEDFILEINFO,
# after its signature FEEF04BD and the structure's version): wixl gives a file none, and
# Windows Installer replaces a versioned file by the rules of versions, an unversioned one by
# its dates and hash, which may keep a changed program in place.
file_version=$(/usr/bin/python3 - "$3" <<'EOF'
import struct
import sys

data = open(sys.argv[1], "rb").read()
at = data.find(struct.pack("<I", 0xFEEF04BD))
if at < 0:
    sys.exit(f"{sys.argv[1]}: no version resource")
high, low = struct.unpack_from("<II", data, at + 8)
print(f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}")
EOF
)

(cd "$staged" && TZ=UTC wixl --arch "$1" -D Arch="$1" -D Version="$2" \
    -D ProgramFile=remote.exe -D CatalogueFile=lista.dat -D IconFile=remote.ico \
    -D ActionsFile=catalogueactions.dll -D ProgramComponent="$own" \
    -D ProductCode=00000000-0000-0000-0000-000000000000 -o "$output" "$source")

property() {
    msiinfo export "$output" Property | tr -d '\r' | awk -F '\t' -v name="$1" '$1 == name { print $2 }'
}
# The platform wixl names in the summary (x64 or Intel), before its language.
template=$(msiinfo suminfo "$output" | sed -n 's/^Template: //p')
platform=${template%%;*}
# What wixl cannot write:
# - rollback actions: they are deferred ones (1 + 0x400 in the script, 0x800 with the
#   installer's rights) with the rollback bit, 0x100, added;
# - the searches for the folder in the package's own record of it, of this build and of the
#   other (RegLocator), and in the record of the program's component (CompLocator, type 1: the
#   key path is a file, whose folder is the property's value), and the folder properties among
#   those the UI sequence may hand to the execute sequence;
# - the program's file version, and no hash for it (Windows Installer keeps hashes for
#   unversioned files only);
# - the summary information's language, which wixl leaves at 1033, as the product's.
msibuild "$output" \
    -q "UPDATE CustomAction SET Type = 3329 WHERE Action = 'UnplaceCatalogue' OR Action = 'RestoreSampleCatalogue' OR Action = 'RestoreInstallPath'" \
    -q "CREATE TABLE \`CompLocator\` (\`Signature_\` CHAR(72) NOT NULL, \`ComponentId\` CHAR(38) NOT NULL, \`Type\` SHORT PRIMARY KEY \`Signature_\`)" \
    -q "INSERT INTO CompLocator (Signature_, ComponentId, Type) VALUES ('OwnBuildProgram', '$own', 1)" \
    -q "INSERT INTO CompLocator (Signature_, ComponentId, Type) VALUES ('OtherBuildProgram', '$other', 1)" \
    -q "INSERT INTO AppSearch (Property, Signature_) VALUES ('OWNFOLDER', 'OwnBuildProgram')" \
    -q "INSERT INTO AppSearch (Property, Signature_) VALUES ('OTHERFOLDER', 'OtherBuildProgram')" \
    -q "INSERT INTO RegLocator (Signature_, Root, \`Key\`, Name, Type) VALUES ('OwnBuildRecord', 2, '$record_key', 'Folder', $own_view)" \
    -q "INSERT INTO RegLocator (Signature_, Root, \`Key\`, Name, Type) VALUES ('OtherBuildRecord', 2, '$record_key', 'Folder', $other_view)" \
    -q "INSERT INTO AppSearch (Property, Signature_) VALUES ('OWNRECORD', 'OwnBuildRecord')" \
    -q "INSERT INTO AppSearch (Property, Signature_) VALUES ('OTHERRECORD', 'OtherBuildRecord')" \
    -q "INSERT INTO InstallUISequence (Action, Sequence) VALUES ('AppSearch', 50)" \
    -q "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('AppSearch', 50)" \
    -q "UPDATE Property SET Value = '$(property SecureCustomProperties);INSTALLDIR;OWNRECORD;OWNFOLDER;OTHERRECORD;OTHERFOLDER' WHERE Property = 'SecureCustomProperties'" \
    -q "UPDATE File SET Version = '$file_version' WHERE File = 'remote.exe'" \
    -q "DELETE FROM MsiFileHash WHERE File_ = 'remote.exe'" \
    -s "$(property ProductName)" "$(property Manufacturer)" "$platform;$(property ProductLanguage)"
# Debian's Python, which has olefile.
# A signed package takes its codes from the unsigned one (UNSIGNED_PACKAGE) and the signer's
# certificate (PACKAGE_SIGNER).
/usr/bin/python3 "$here/stamp-package.py" "$output" "$epoch" \
    ${UNSIGNED_PACKAGE:+"$UNSIGNED_PACKAGE" "$PACKAGE_SIGNER"}
