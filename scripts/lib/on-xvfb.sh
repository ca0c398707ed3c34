#!/usr/bin/env bash
# Runs a command on an X server of its own and ends with the command's exit code:
#   on-xvfb.sh SCREEN COMMAND [ARGUMENTS...]      (SCREEN for instance 1600x1280x24)
# The server picks a free display itself (-displayfd), so runs started at the same moment, by
# parallel tests or by other users of the machine, cannot take the same one.
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/xvfb.sh"
start_xvfb "$1"
shift
"$@"
