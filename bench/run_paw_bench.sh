#!/bin/bash
# run_paw_bench.sh [BUILD_DIR]: builds zoneforge and paw_bench (Release, unsanitized), runs the
# benchmark on the Group 4 page with its 25 text-line zones, then gives the ratio of the whole
# `zoneforge -paw` process to libtiff's bare decode (`tiffinfo -D`) of the same file and of -pawcc
# to -paw, all run in turn and given as medians with their peak memory (alternate_times.py;
# processor time is the steadier figure on a shared machine).
# Then -pawcc on a page of sloped lines (bench/handwriting_pages.py) imported with their outlines
# and baselines, against the same lines as plain rectangles.
# The pages are made once by make_pages.py into $ZF_BENCH_PAGES (default BUILD_DIR/bench-pages);
# it needs python3-numpy, python3-pil, python3-opencv and libtiff-tools. Generated pages are
# never committed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-bench}
pages=${ZF_BENCH_PAGES:-$build/bench-pages}
make_pages=${ZF_MAKE_PAGES:-$repo/../shared/bench/make_pages.py}
runs=${ZF_TOOL_RUNS:-7}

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
zf=$build/src/zoneforge/zoneforge
echo
/usr/bin/python3 "$repo/bench/alternate_times.py" --runs "$runs" --title "-paw, whole processes:" \
  --ratio "zoneforge -paw page-bw-g4.tif page.xml" "tiffinfo -D page-bw-g4.tif" \
  --ratio "zoneforge -pawcc page-bw-g4.tif page.xml" "zoneforge -paw page-bw-g4.tif page.xml" \
  --cmd "zoneforge -paw page-bw-g4.tif page.xml" "$zf" -paw "$pages/page-bw-g4.tif" "$pages/page.xml" out.xml \
  --cmd "zoneforge -pawcc page-bw-g4.tif page.xml" "$zf" -pawcc "$pages/page-bw-g4.tif" "$pages/page.xml" out.xml \
  --cmd "tiffinfo -D page-bw-g4.tif" tiffinfo -D "$pages/page-bw-g4.tif"

# -pawcc on sloped lines with their outlines and baselines against the same lines as rectangles.
/usr/bin/python3 "$repo/bench/handwriting_pages.py" --out "$work" --geometry sloped > /dev/null
"$zf" -frompagexml amiri-sloped.page.xml outlines.xml
sed -E 's/ (polygon|baseline)="[^"]*"//g' outlines.xml > rectangles.xml
echo
/usr/bin/python3 "$repo/bench/alternate_times.py" --runs 9 --title "-pawcc on sloped lines:" \
  --ratio outlines rectangles \
  --cmd outlines "$zf" -pawcc amiri-sloped.tif outlines.xml out.xml \
  --cmd rectangles "$zf" -pawcc amiri-sloped.tif rectangles.xml out.xml
