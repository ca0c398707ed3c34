#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need (as root).
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev
    googletest libgtest-dev libbenchmark-dev libxcb-damage0-dev
    clang libclang-rt-14-dev clang-format
    xvfb xdotool x11-utils x11-xkb-utils xauth fonts-liberation2
    librsvg2-bin dbus-daemon at-spi2-core lintian desktop-file-utils appstream devscripts
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
    wine wine64 msitools wixl locales
    python3 python3-olefile python3-pytest python3-pytest-rerunfailures
    osslsigncode zip unzip diffoscope-minimal
    debootstrap
    apt-utils gnupg gpgv python3-yaml jq
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y \
        --no-install-recommends "${missing[@]}"
fi
