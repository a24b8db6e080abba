#!/usr/bin/env bash
# Renders the committed PNGs from their SVG sources. The PNGs are kept in the
# tree so that building needs no SVG renderer; run this after editing an SVG.
# Each picture that a window shows comes at its own size and at twice it, so
# that it stays crisp on a screen scaled by two.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The window icon at each size of the hicolor theme's folders, with
# transparency (16 to 128 are also compiled into the program).
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w $size -h $size "$here/icons/unitora.svg" -o "$tmp/icon.png"
  convert "$tmp/icon.png" -strip PNG32:"$here/icons/unitora-$size.png"
done

# The OK button's glyph: 16 x 16 and 32 x 32, with transparency.
for size in 16 32; do
  suffix=$([[ $size == 32 ]] && echo @2x || true)
  rsvg-convert -w $size -h $size "$here/icons/ok.svg" -o "$tmp/ok.png"
  convert "$tmp/ok.png" -strip PNG32:"$here/icons/ok$suffix.png"
done

# The About picture: 225 x 175 and 450 x 350, opaque, each reduced to a
# 256-colour palette.
for scale in 1 2; do
  suffix=$([[ $scale == 2 ]] && echo @2x || true)
  rsvg-convert -w $((225 * scale)) -h $((175 * scale)) "$here/pictures/about.svg" -o "$tmp/about.png"
  convert "$tmp/about.png" -background white -alpha remove -colors 256 -strip \
      PNG8:"$here/pictures/about$suffix.png"
done
