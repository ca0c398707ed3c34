#!/usr/bin/env bash
# Installs what is needed and builds the Debian package (scripts/debian/make-deb.sh):
# BUILD/package/korvex-remote_<version>_amd64.deb (its path is the last line printed), in the
# build folder BUILD (build/ when none is given), with JOBS jobs (every core by default).
# Install it with: apt-get install ./build/package/korvex-remote_*.deb
#   package.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
exec bash scripts/debian/make-deb.sh "${1:-build}"
