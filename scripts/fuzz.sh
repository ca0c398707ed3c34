#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each
# for a while, starting from the corpus in fuzz/corpus: the tests fuzz.parse and fuzz.scan of the
# system tests (tests/system/fuzz). The committed corpus stays as it is. A crash fails its test
# with the fuzzer's whole report (message, stack frames), its input kept in
# build-system/tests/system/fuzz/TARGET/crashes/.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
bash scripts/install-deps.sh
cmake --preset system -DREMOTE_FUZZ_SECONDS="$seconds" >/dev/null
ctest --preset system -L fuzz --output-on-failure
