#!/bin/bash
# run_paw_bench.sh [BUILD_DIR]: builds zoneforge and paw_bench (Release, unsanitized), runs the
# benchmark on the Group 4 page with its 25 text-line zones, then gives the ratio of the whole
# `zoneforge -paw` process to libtiff's bare decode (`tiffinfo -D`) of the same file, timed the
# same way, and the peak memory of the -paw process. Then -pawcc on a page of sloped lines
# (bench/handwriting_pages.py) imported with their outlines and baselines, against the same
# lines as plain rectangles, through bench/alternate_times.py.
# The pages are made once by make_pages.py into $ZF_BENCH_PAGES (default BUILD_DIR/bench-pages);
# it needs python3-numpy, python3-pil, python3-opencv and libtiff-tools. Generated pages are
# never committed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-bench}
pages=${ZF_BENCH_PAGES:-$build/bench-pages}
make_pages=${ZF_MAKE_PAGES:-$repo/../shared/bench/make_pages.py}
runs=${ZF_TOOL_RUNS:-20}

if [ ! -f "$pages/page-bw-g4.tif" ] || [ ! -f "$pages/page.xml" ]; then
  mkdir -p "$pages"
  /usr/bin/python3 "$make_pages" "$pages"
fi

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZF_SANITIZE=OFF -DZF_TESTS=OFF > /dev/null
cmake --build "$build" -j2 --target zoneforge paw_bench > /dev/null
ZF_BENCH_PAGES=$pages "$build/bench/paw_bench" --benchmark_min_time=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# per_run COMMAND...: mean wall time of one run of COMMAND over $runs runs, in microseconds.
per_run() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" > /dev/null 2>&1; done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}
paw=$(per_run "$build/src/zoneforge/zoneforge" -paw "$pages/page-bw-g4.tif" "$pages/page.xml" out.xml)
pawcc=$(per_run "$build/src/zoneforge/zoneforge" -pawcc "$pages/page-bw-g4.tif" "$pages/page.xml" out.xml)
decode=$(per_run tiffinfo -D "$pages/page-bw-g4.tif")
peak=$(/usr/bin/time -f %M "$build/src/zoneforge/zoneforge" -paw "$pages/page-bw-g4.tif" \
       "$pages/page.xml" out.xml 2>&1 > /dev/null | tail -1)
echo
echo "Whole processes, mean of $runs runs:"
echo "  zoneforge -paw page-bw-g4.tif page.xml:  $paw us (peak $peak KB; 24-bit page 25487 KB)"
echo "  zoneforge -pawcc (ink alignment):        $pawcc us ($(awk "BEGIN { printf \"%.2f\", $pawcc / $paw }") x -paw)"
echo "  tiffinfo -D page-bw-g4.tif:              $decode us"
echo "  ratio:                                   $(awk "BEGIN { printf \"%.1f\", $paw / $decode }")"

# -pawcc on sloped lines with their outlines and baselines against the same lines as rectangles.
/usr/bin/python3 "$repo/bench/handwriting_pages.py" --out "$work" --geometry sloped > /dev/null
"$build/src/zoneforge/zoneforge" -frompagexml amiri-sloped.page.xml outlines.xml
sed -E 's/ (polygon|baseline)="[^"]*"//g' outlines.xml > rectangles.xml
echo
/usr/bin/python3 "$repo/bench/alternate_times.py" --runs 9 --ratio outlines rectangles \
  --cmd outlines "$build/src/zoneforge/zoneforge" -pawcc amiri-sloped.tif outlines.xml out.xml \
  --cmd rectangles "$build/src/zoneforge/zoneforge" -pawcc amiri-sloped.tif rectangles.xml out.xml
