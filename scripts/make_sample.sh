#!/usr/bin/env bash
# Renders the bundled sample page: the transcription in samples/sample.txt, one text line per
# line, set in an Arabic pen-style font at 300 dpi and stored bilevel with Group 4 compression.
# Needs (only to remake the sample): apt-get install -y fonts-kacst pango1.0-tools imagemagick
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pango-view -q --font="KacstPen 12" --dpi=300 --rtl --align=left --margin=120 \
  --line-spacing=2.4 --language=ar -o "$tmp/sample.png" samples/sample.txt
/usr/bin/convert "$tmp/sample.png" -colorspace Gray -threshold 50% \
  -density 300 -units PixelsPerInch -compress Group4 samples/sample.tif
echo "wrote samples/sample.tif"
