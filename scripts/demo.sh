#!/usr/bin/env bash
# Runs a transcription team's workflow on the bundled sample page.
# Usage: demo.sh ZONEFORGE_PROGRAM OUT_DIR
# Every step writes its own page file into OUT_DIR, and each result is drawn into a BMP image.
set -euo pipefail
zf=$(realpath "$1")
out=$2
scripts=$(cd "$(dirname "$0")" && pwd)
samples=$scripts/../samples
mkdir -p "$out"
cd "$out"   # the alignment modes write their temp.xml in the working folder
cp "$samples/sample.tif" "$samples/sample.txt" .

step() {  # step NAME ARGS...: run one mode, stop the demo when it fails
  local name=$1
  shift
  echo "== $name: zoneforge $*"
  "$zf" "$@"
}

step "find the text lines" -textline sample.tif 1-lines.xml
step "put the transcription in" -merge sample.txt 1-lines.xml 2-merged.xml
step "fit the zones to the ink" -shrink sample.tif 2-merged.xml 3-shrunk.xml
# Branch A: word cuts, numbered word zones in right-to-left reading order, checked against the text.
step "place word cuts" -segword sample.tif 3-shrunk.xml 4a-wordcuts.xml
step "make numbered word zones" -splitword sample.tif 4a-wordcuts.xml 5a-words.xml -readorderRL
verify=$("$zf" -verify 5a-words.xml sample.txt)
echo "== check the reading order against the text: zoneforge -verify 5a-words.xml sample.txt"
echo "$verify"
# Branch B: PAW cuts, then word zones from them.
step "place PAW cuts" -paw sample.tif 3-shrunk.xml 4b-pawcuts.xml
step "make word zones from the PAW cuts" -word sample.tif 4b-pawcuts.xml 5b-words.xml

# Branch C: the same two branches with the cuts placed by aligning the PAWs with the ink groups
# (the alignment score of each zone goes into "alignscore"; low ones are named on standard error).
step "place word cuts by the ink" -segwordcc sample.tif 3-shrunk.xml 4c-wordcuts-cc.xml
step "make numbered word zones" -splitword sample.tif 4c-wordcuts-cc.xml 5c-words-cc.xml -readorderRL
step "place PAW cuts by the ink" -pawcc sample.tif 3-shrunk.xml 4d-pawcuts-cc.xml
step "make word zones from those PAW cuts" -word sample.tif 4d-pawcuts-cc.xml 5d-words-cc.xml
echo "== check the ink-aligned word zones: zoneforge -verify 5c-words-cc.xml sample.txt"
"$zf" -verify 5c-words-cc.xml sample.txt

for page in 3-shrunk 4a-wordcuts 5a-words 4b-pawcuts 5b-words 4c-wordcuts-cc 5c-words-cc \
            4d-pawcuts-cc 5d-words-cc; do
  "$zf" -render sample.tif "$page.xml" "$page.bmp"
done
# The column-profile result on the left, the ink-aligned one on the right.
/usr/bin/python3 "$scripts/side_by_side.py" 4b-pawcuts.bmp 4d-pawcuts-cc.bmp pawcuts-side-by-side.png
/usr/bin/python3 "$scripts/side_by_side.py" 5b-words.bmp 5d-words-cc.bmp words-side-by-side.png
# Handwritten lines: the sample turned 2 degrees, as a page scanned askew, and its lines found
# as outlines with baselines by -lines, then the transcription merged in.
/usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).convert("L").rotate(2, expand=True, fillcolor=255).point(lambda g: 255 if g >= 128 else 0).convert("1").save(sys.argv[2], compression="group4")' sample.tif sample-sloped.tif
step "find the lines of the sloped copy by seams" -lines sample-sloped.tif 1e-lines-sloped.xml
step "put the transcription in" -merge sample.txt 1e-lines-sloped.xml 2e-merged-sloped.xml
# The word results as PAGE-XML, for tools that read that format.
step "export the word zones as PAGE-XML" -topagexml sample.tif 5a-words.xml 5a-words.page.xml
step "export the PAW-cut words as PAGE-XML" -topagexml sample.tif 5b-words.xml 5b-words.page.xml

# Branch E: handwriting-like lines. A generated page of three sloped lines whose rectangles
# overlap, imported with their true outlines and baselines from PAGE-XML; the PAWs are aligned
# along each baseline inside each outline, and -render draws the outlines, the baselines (blue)
# and the cuts across the outlines.
/usr/bin/python3 "$scripts/../bench/handwriting_pages.py" --out . --geometry sloped --lines 3
step "import the sloped lines with their outlines" -frompagexml amiri-sloped.page.xml 6-sloped-lines.xml
step "place PAW cuts along the baselines" -pawcc amiri-sloped.tif 6-sloped-lines.xml 7-sloped-pawcuts.xml
step "make word zones inside the outlines" -word amiri-sloped.tif 7-sloped-pawcuts.xml 8-sloped-words.xml
"$zf" -render amiri-sloped.tif 7-sloped-pawcuts.xml 7-sloped-pawcuts.jpg
"$zf" -render amiri-sloped.tif 8-sloped-words.xml 8-sloped-words.jpg

echo
echo "Results in $(pwd):"
echo "  page files: 1-lines.xml 2-merged.xml 3-shrunk.xml 4a-wordcuts.xml 5a-words.xml 4b-pawcuts.xml 5b-words.xml"
echo "              4c-wordcuts-cc.xml 5c-words-cc.xml 4d-pawcuts-cc.xml 5d-words-cc.xml"
echo "              1e-lines-sloped.xml 2e-merged-sloped.xml (-lines on sample-sloped.tif)"
echo "  drawings:   3-shrunk.bmp 4a-wordcuts.bmp 5a-words.bmp 4b-pawcuts.bmp 5b-words.bmp"
echo "  PAGE-XML:   5a-words.page.xml 5b-words.page.xml"
echo "  side by side, column profile | ink alignment:"
echo "              pawcuts-side-by-side.png (4b-pawcuts.bmp | 4d-pawcuts-cc.bmp: PAW cuts)"
echo "              words-side-by-side.png (5b-words.bmp | 5d-words-cc.bmp: word zones from them)"
echo "              5a-words.bmp | 5c-words-cc.bmp (numbered word zones)"
echo "  sloped lines: 7-sloped-pawcuts.jpg, 8-sloped-words.jpg (outlines, baselines, cuts across them)"
# A corpus run over the sample page, to correct in the browser (zonebatch review).
mkdir -p corpus
cp sample.tif sample.txt corpus/
/usr/bin/python3 "$scripts/../python/bin/zonebatch" corpus run --zoneforge "$zf" --cores 1 >/dev/null 2>&1 ||
  echo "the corpus run over the sample page failed: see $(pwd)/run" >&2
echo "  to correct the corpus run in the browser, open the address this prints:"
echo "              $(realpath "$scripts/../python/bin/zonebatch") review $(pwd)/run"
if [ "$(echo "$verify" | head -n 1)" != "99999" ]; then
  echo "the word zones do not match the transcription" >&2
  exit 1
fi
