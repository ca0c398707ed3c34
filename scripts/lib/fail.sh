# shellcheck shell=bash
# Sourced by the scripts: `fail MESSAGE...` ends the script, with MESSAGE after the script's name
# on standard error.
fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}
