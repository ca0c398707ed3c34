#!/usr/bin/env bash
# Makes winshell/remote.ico from the program's icon drawing, in the sizes Windows asks for
# (title bar and lists 16 and 24, desktop 32 and 48, large views 256). Run it again whenever
# packaging/icons/korvex-remote.svg changes; it needs librsvg2-bin and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures=()
for size in 16 24 32 48 256; do
    rsvg-convert -w "$size" -h "$size" packaging/icons/korvex-remote.svg -o "$work/$size.png"
    pictures+=("$work/$size.png")
done
# ImageMagick stores the small sizes as bitmaps and the 256 one as PNG, as Windows expects.
convert "${pictures[@]}" -strip winshell/remote.ico
