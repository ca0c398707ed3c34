#!/usr/bin/env bash
# Builds the Debian package in the build folder BUILD:
# BUILD/package/korvex-remote_<version>_amd64.deb (its path is the last line printed), with JOBS
# jobs (every core by default). It installs nothing: scripts/package.sh, the command to type,
# installs what is needed first.
#   make-deb.sh BUILD
# The package is built with the default preset's flags alone: BUILD's own CMAKE_CXX_FLAGS and
# CMAKE_EXE_LINKER_FLAGS are emptied, and CXXFLAGS and LDFLAGS are not read.
set -euo pipefail
cd "$(dirname "$0")/../.."
if (($# != 1)); then
    echo "usage: $0 BUILD" >&2
    exit 2
fi
build=$1

cmake --preset default -B "$build" -DCMAKE_CXX_FLAGS= -DCMAKE_EXE_LINKER_FLAGS= >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target remote
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/cpack.log" \
    || { cat "$build/cpack.log" >&2; exit 1; }
ls "$build"/package/korvex-remote_*_amd64.deb
