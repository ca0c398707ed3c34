#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test, as CMake workflows (configure, build,
# test; see CMakePresets.json), the cheap ones first: the Linux build with the format check, the
# same under AddressSanitizer and UndefinedBehaviorSanitizer, the Windows builds with their tests
# under Wine, and last the system tests (the installers, the Debian package in Debian roots of its
# own, the release, the fuzzers). Every build and test run uses every core unless
# CMAKE_BUILD_PARALLEL_LEVEL or CTEST_PARALLEL_LEVEL say otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# A preset cannot say "every core".
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
for workflow in default asan windows-x64 windows-x86 system; do
    cmake --workflow --preset "$workflow"
done
