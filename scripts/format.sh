#!/usr/bin/env bash
# Brings every C++ file of the repository in line with .clang-format, or with --check only tells
# which differ (and fails when any does).
#   bash scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [[ "${1:-}" == "--check" ]]; then
    clang-format --dry-run --Werror "${files[@]}"
    echo "format: ${#files[@]} files match .clang-format"
else
    clang-format -i "${files[@]}"
fi
