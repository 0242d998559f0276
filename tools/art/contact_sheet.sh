#!/bin/sh
# Renders SVG sprites to PNG with rsvg-convert and tiles them into one labelled contact sheet, to
# look at a whole atlas at once:  tools/art/contact_sheet.sh OUT.png FILE.svg...
set -eu
out=$1; shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for f in "$@"; do
  name=$(basename "$f" .svg)
  rsvg-convert -w 200 -h 200 --keep-aspect-ratio -b '#7fb8d8' "$f" -o "$tmp/$name.png"
done
montage -label '%t' -pointsize 14 "$tmp"/*.png -tile 6x -geometry 200x200+6+6 -background '#dddddd' "$out"
