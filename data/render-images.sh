#!/usr/bin/env bash
# Renders the committed PNGs from their SVG sources. The PNGs are kept in the
# tree so that building needs no SVG renderer; run this after editing an SVG.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The window icon: 32 x 32 with transparency.
rsvg-convert -w 32 -h 32 "$here/icons/unitora.svg" -o "$tmp/icon.png"
convert "$tmp/icon.png" -strip PNG32:"$here/icons/unitora-32.png"

# The About picture: 225 x 175, opaque, reduced to a 256-colour palette.
rsvg-convert -w 225 -h 175 "$here/pictures/about.svg" -o "$tmp/about.png"
convert "$tmp/about.png" -background white -alpha remove -colors 256 -strip \
    PNG8:"$here/pictures/about.png"
