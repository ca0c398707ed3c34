#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program with the bundled sample catalogue.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j"$(nproc)" --target remote
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found: starting the window on a virtual X display (xvfb-run)." >&2
    exec xvfb-run -a build/bin/remote
fi
exec build/bin/remote
