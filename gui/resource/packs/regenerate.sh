#!/bin/sh
# Renders the pictures of both packs from their SVG sources (art/), in the order of app.list
# and theme.list. Needs rsvg-convert (librsvg2-bin); python3 rewrites the SVG sources first
# when it is there. The build itself only reads the committed PNG files.
set -eu
cd "$(dirname "$0")"
if command -v python3 >/dev/null 2>&1; then
    python3 art/make-svg.py
fi
for entry in $(cat app.list theme.list); do
    source="art/${entry%.png}.svg"
    mkdir -p "$(dirname "$entry")"
    rsvg-convert --format=png --output="$entry" "$source"
done
echo "rendered $(cat app.list theme.list | wc -l) pictures"
