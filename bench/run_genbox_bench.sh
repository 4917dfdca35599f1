#!/bin/bash
# run_genbox_bench.sh [BUILD_DIR]: whole-process timings of `zonecut genbox` and `zonecut -box`
# on the 1-bit A4 benchmark pages (uncompressed and Group 4) beside a C program that reads the
# same file with Leptonica and prints the boxes of pixConnCompBB (components_leptonica boxes),
# run in turn and given as medians (alternate_times.py; processor time is the steadier figure
# on a shared machine). Needs python3-numpy, python3-pil, python3-opencv, libtiff-tools and
# libleptonica-dev (installed here when missing and running as root). Pages are made by
# make_pages.py into $ZF_BENCH_PAGES (default BUILD_DIR/bench-pages) and never committed;
# $ZF_TOOL_RUNS sets the rounds (default 7).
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
[ -f /usr/include/leptonica/allheaders.h ] || need+=(libleptonica-dev)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y "${need[@]}" > /dev/null
  else
    echo "missing packages: ${need[*]}" >&2
    exit 1
  fi
fi

if [ ! -f "$pages/page-bw-g4.tif" ] || [ ! -f "$pages/page-bw.tif" ]; then
  mkdir -p "$pages"
  $py "$make_pages" "$pages" > /dev/null
fi

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZF_SANITIZE=OFF -DZF_TESTS=OFF > /dev/null
cmake --build "$build" -j2 --target zonecut > /dev/null
gcc -O2 -o "$build/components_leptonica" "$repo/bench/components_leptonica.c" -llept
zonecut=$build/src/zonecut/zonecut
lept=$build/components_leptonica

# Both list the same boxes (in their own orders).
for page in page-bw.tif page-bw-g4.tif; do
  if ! cmp -s <("$zonecut" genbox "$pages/$page" | sort) <("$lept" boxes "$pages/$page" | sort); then
    echo "genbox and Leptonica list different boxes on $page" >&2
    exit 1
  fi
done

$py "$repo/bench/alternate_times.py" --runs "$runs" --title "genbox and -box, whole processes:" \
  --ratio "zonecut genbox page-bw.tif" "Leptonica boxes page-bw.tif" \
  --ratio "zonecut genbox page-bw-g4.tif" "Leptonica boxes page-bw-g4.tif" \
  --cmd "zonecut genbox page-bw.tif" "$zonecut" genbox "$pages/page-bw.tif" \
  --cmd "Leptonica boxes page-bw.tif" "$lept" boxes "$pages/page-bw.tif" \
  --cmd "zonecut genbox page-bw-g4.tif" "$zonecut" genbox "$pages/page-bw-g4.tif" \
  --cmd "Leptonica boxes page-bw-g4.tif" "$lept" boxes "$pages/page-bw-g4.tif" \
  --cmd "zonecut -box page-bw-g4.tif" "$zonecut" -box "$pages/page-bw-g4.tif" \
  --cmd "zonecut -box page-gray.tif" "$zonecut" -box "$pages/page-gray.tif"
