#!/bin/sh
# Regenerates velora.ico from velora.svg (needs rsvg-convert and ImageMagick).
set -e
cd "$(dirname "$0")"
tmp=$(mktemp -d)
for s in 16 24 32 48 256; do rsvg-convert -w $s -h $s velora.svg -o "$tmp/$s.png"; done
/usr/bin/convert "$tmp/16.png" "$tmp/24.png" "$tmp/32.png" "$tmp/48.png" "$tmp/256.png" velora.ico
rm -rf "$tmp"
