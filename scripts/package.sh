#!/usr/bin/env bash
# Builds the Debian package: BUILD/package/korvex-remote_<version>_amd64.deb (its path is the
# last line printed), in the build folder BUILD (build/ when none is given), with JOBS jobs
# (every core by default). Install it with: apt-get install ./build/package/korvex-remote_*.deb
#   package.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

bash scripts/install-deps.sh
cmake --preset default -B "$build" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target remote
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/cpack.log" \
    || { cat "$build/cpack.log" >&2; exit 1; }
ls "$build"/package/korvex-remote_*_amd64.deb
