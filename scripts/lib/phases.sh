# Sourced by the Windows test scripts, after they set `phases_of` to their name: `fail MESSAGE`
# ends the script with it, `phase_done WHAT` says how long the phase that just ended took, and
# `$start` is when the script began.
start=$SECONDS
phase_start=$SECONDS

fail() {
    echo "$phases_of: FAILED: $*" >&2
    exit 1
}

phase_done() {
    echo "$phases_of: $1 took $((SECONDS - phase_start)) s"
    phase_start=$SECONDS
}
