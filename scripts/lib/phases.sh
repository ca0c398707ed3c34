# Sourced by the long test scripts, after they set `phases_of` to their name: `phase_done WHAT`
# says how long the phase that just ended took, `$start` is when the script began, and `fail`
# is scripts/lib/fail.sh's.
start=$SECONDS
phase_start=$SECONDS

# shellcheck source=scripts/lib/fail.sh
source "$(dirname "${BASH_SOURCE[0]}")/fail.sh"

phase_done() {
    echo "$phases_of: $1 took $((SECONDS - phase_start)) s"
    phase_start=$SECONDS
}
