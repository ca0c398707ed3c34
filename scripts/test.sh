#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the Linux build once plainly and once
# under AddressSanitizer and UndefinedBehaviorSanitizer, the format check, the Windows builds with
# their tests and installers under Wine, and the Debian package installed and removed in roots of
# Debian 12 and Debian 13 of their own (also under Wayland); last the release, made twice from two
# clones and compared, signed and installed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
for preset in default asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j"$jobs"
    ctest --preset "$preset" -j"$jobs"
done
cmake --build --preset default --target format-check
bash scripts/test-windows.sh
bash scripts/test-package.sh
bash scripts/test-trixie.sh
bash scripts/test-release.sh
