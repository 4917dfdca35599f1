#!/bin/bash
# run_image_bench.sh [BUILD_DIR]: builds image_bench (Release, unsanitized) and runs it on the
# benchmark pages, then times libtiff's tiffcp and libjpeg's djpeg on the same files, run in
# turn and given as medians (alternate_times.py).
# The pages are made once by make_pages.py into $ZF_BENCH_PAGES (default BUILD_DIR/bench-pages);
# it needs python3-numpy, python3-pil, python3-opencv and libtiff-tools. Generated pages are
# never committed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-bench}
pages=${ZF_BENCH_PAGES:-$build/bench-pages}
make_pages=${ZF_MAKE_PAGES:-$repo/../shared/bench/make_pages.py}
runs=${ZF_TOOL_RUNS:-7}

if [ ! -f "$pages/page-bw-g4.tif" ] || [ ! -f "$pages/page-gray.tif" ] || [ ! -f "$pages/page-color.jpg" ]; then
  mkdir -p "$pages"
  /usr/bin/python3 "$make_pages" "$pages"
fi

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZF_SANITIZE=OFF -DZF_TESTS=OFF > /dev/null
cmake --build "$build" -j2 --target image_bench > /dev/null
ZF_BENCH_PAGES=$pages "$build/bench/image_bench" --benchmark_min_time=1
# The same with freed memory kept by the allocator: page buffers of 9 to 26 MB are otherwise
# returned to the system and every new one is faulted in afresh, which on some machines costs
# more than the pixel work itself.
echo
echo "With freed memory kept by malloc (no fresh page faults):"
GLIBC_TUNABLES=glibc.malloc.trim_threshold=2000000000:glibc.malloc.mmap_threshold=1000000000 \
  ZF_BENCH_PAGES=$pages "$build/bench/image_bench" --benchmark_min_time=1 \
  --benchmark_filter='Pipeline|ToColorAndGray'

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo
/usr/bin/python3 "$repo/bench/alternate_times.py" --runs "$runs" --title "Command-line tools, whole processes:" \
  --cmd "tiffcp page-bw-g4.tif (Group 4 decode + encode)" tiffcp "$pages/page-bw-g4.tif" "$out/g4.tif" \
  --cmd "tiffcp -c none page-bw-g4.tif (Group 4 decode)" tiffcp -c none "$pages/page-bw-g4.tif" "$out/bw.tif" \
  --cmd "tiffcp -c none page-gray.tif (8-bit read + write)" tiffcp -c none "$pages/page-gray.tif" "$out/gray.tif" \
  --cmd "djpeg page-color.jpg (decode to PPM)" djpeg -outfile "$out/color.ppm" "$pages/page-color.jpg" \
  --cmd "true (an empty process)" /bin/true
