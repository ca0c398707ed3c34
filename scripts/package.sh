#!/usr/bin/env bash
# Builds the Debian package: build/package/korvex-remote_<version>_amd64.deb (its path is the
# last line printed). Install it with: apt-get install ./build/package/korvex-remote_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target remote
rm -rf build/package
cpack --config build/CPackConfig.cmake -B build/package >build/cpack.log \
    || { cat build/cpack.log >&2; exit 1; }
ls build/package/korvex-remote_*_amd64.deb
