#!/bin/bash
# run_textline_bench.sh [BUILD_DIR]: whole-process timings of `zoneforge -textline` and
# `zoneforge -lines` on the A4 benchmark page (2480 x 3508, 25 lines) beside their peers, run in
# turn and given as medians (alternate_times.py; processor time is the steadier figure on a
# shared machine):
#   Group 4 page:  tiffinfo -D, libtiff's bare decode of the same file (-lines' bound: 10 x)
#   8-bit page:    textline_opencv.py, the same steps written with OpenCV and numpy
# Needs python3-numpy, python3-pil, python3-opencv and libtiff-tools (installed here when
# missing and running as root). Pages are made by make_pages.py into $ZF_BENCH_PAGES (default
# BUILD_DIR/bench-pages) and never committed; $ZF_TOOL_RUNS sets the rounds (default 7).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-bench}
pages=${ZF_BENCH_PAGES:-$build/bench-pages}
make_pages=${ZF_MAKE_PAGES:-$repo/../shared/bench/make_pages.py}
runs=${ZF_TOOL_RUNS:-7}
py=/usr/bin/python3

need=()
$py -c 'import numpy, PIL, cv2' 2>/dev/null || need+=(python3-numpy python3-pil python3-opencv)
command -v tiffinfo > /dev/null || need+=(libtiff-tools)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y "${need[@]}" > /dev/null
  else
    echo "missing packages: ${need[*]}" >&2
    exit 1
  fi
fi

if [ ! -f "$pages/page-bw-g4.tif" ] || [ ! -f "$pages/page-gray.tif" ]; then
  mkdir -p "$pages"
  $py "$make_pages" "$pages" > /dev/null
fi

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZF_SANITIZE=OFF -DZF_TESTS=OFF > /dev/null
cmake --build "$build" -j2 --target zoneforge > /dev/null
zoneforge=$build/src/zoneforge/zoneforge

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
$py "$repo/bench/alternate_times.py" --runs "$runs" --title "-textline, whole processes:" \
  --ratio "zoneforge -textline page-bw-g4.tif" "tiffinfo -D page-bw-g4.tif" \
  --ratio "zoneforge -textline page-gray.tif" "textline_opencv.py page-gray.tif" \
  --ratio "zoneforge -lines page-bw-g4.tif" "tiffinfo -D page-bw-g4.tif" \
  --ratio "zoneforge -lines page-bw-g4.tif" "zoneforge -textline page-bw-g4.tif" \
  --cmd "zoneforge -textline page-bw-g4.tif" "$zoneforge" -textline "$pages/page-bw-g4.tif" "$out/g4.xml" \
  --cmd "tiffinfo -D page-bw-g4.tif" tiffinfo -D "$pages/page-bw-g4.tif" \
  --cmd "zoneforge -lines page-bw-g4.tif" "$zoneforge" -lines "$pages/page-bw-g4.tif" "$out/lines.xml" \
  --cmd "zoneforge -textline page-gray.tif" "$zoneforge" -textline "$pages/page-gray.tif" "$out/gray.xml" \
  --cmd "textline_opencv.py page-gray.tif" $py "$repo/bench/textline_opencv.py" "$pages/page-gray.tif" \
  --cmd "zoneforge -textline page-bw.tif (1-bit, uncompressed)" "$zoneforge" -textline "$pages/page-bw.tif" "$out/bw.xml"
