#!/bin/bash
# run_components_bench.sh [BUILD_DIR]: side-by-side timings of the connected components and the
# binarization modes on the 2480 x 3508 benchmark page, against Leptonica, OpenCV and libtiff.
#   in-process: qorComputeComponents (page binarized at 128, its 1-bit copy and run extraction
#               included) vs Leptonica pixConnCompBB and OpenCV connectedComponentsWithStats;
#               QORNiblackBinarization vs OpenCV ximgproc.niBlackThreshold (window 15, k -0.2).
#   processes:  zoneforge -bin with a fixed threshold and -niblack on page-gray.tif vs
#               tiffcp -c none copying that file, and Leptonica thresholding it.
# Times in ms: in-process as Google Benchmark and the Python peers measure them; whole processes
# run in turn, medians of 7 rounds of wall and processor time (alternate_times.py; the machine is
# shared: the processor time is the steadier figure); ratios are taken from figures of this one run.
# Needs python3-numpy, python3-pil, python3-opencv, libtiff-tools and libleptonica-dev (installed
# here when missing and running as root). Pages are made by make_pages.py into $ZF_BENCH_PAGES
# (default BUILD_DIR/bench-pages) and never committed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-bench}
pages=${ZF_BENCH_PAGES:-$build/bench-pages}
make_pages=${ZF_MAKE_PAGES:-$repo/../shared/bench/make_pages.py}
runs=${ZF_TOOL_RUNS:-7}
py=/usr/bin/python3

need=()
$py -c 'import numpy, PIL, cv2' 2>/dev/null || need+=(python3-numpy python3-pil python3-opencv)
command -v tiffcp > /dev/null || need+=(libtiff-tools)
[ -f /usr/include/leptonica/allheaders.h ] || need+=(libleptonica-dev)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y "${need[@]}" > /dev/null
  else
    echo "missing packages: ${need[*]}" >&2
    exit 1
  fi
fi

if [ ! -f "$pages/page-gray.tif" ]; then
  mkdir -p "$pages"
  $py "$make_pages" "$pages" > /dev/null
fi
page=$pages/page-gray.tif

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZF_SANITIZE=OFF -DZF_TESTS=OFF > /dev/null
cmake --build "$build" -j2 --target components_bench zoneforge > /dev/null
gcc -O2 -o "$build/components_leptonica" "$repo/bench/components_leptonica.c" -llept

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
ZF_BENCH_PAGES=$pages "$build/bench/components_bench" --benchmark_min_time=1 \
  --benchmark_format=csv 2> /dev/null > "$out/ours.csv"
"$build/components_leptonica" cc "$page" 100 > "$out/lept_cc.txt"
$py "$repo/bench/components_opencv.py" "$page" 50 > "$out/opencv.txt"
# Whole processes, run in turn, medians of $runs rounds (alternate_times.py), one CSV line each.
# The huge-page runs give malloc transparent huge pages for its large blocks: on this virtual
# machine most of a whole-page process goes into first-touch page faults of its page-sized buffers.
huge="env GLIBC_TUNABLES=glibc.malloc.hugetlb=1"
$py "$repo/bench/alternate_times.py" --runs "$runs" --csv \
  --cmd p_bin "$build/src/zoneforge/zoneforge" -bin "$page" "$out/bin.tif" 128 \
  --cmd p_binc "$build/src/zoneforge/zoneforge" -bin "$page" "$out/binc.tif" \
  --cmd p_nib "$build/src/zoneforge/zoneforge" -niblack "$page" "$out/nib.tif" \
  --cmd p_binh $huge "$build/src/zoneforge/zoneforge" -bin "$page" "$out/binh.tif" 128 \
  --cmd p_nibh $huge "$build/src/zoneforge/zoneforge" -niblack "$page" "$out/nibh.tif" \
  --cmd p_tiffcp tiffcp -c none "$page" "$out/copy.tif" \
  --cmd p_lept "$build/components_leptonica" bin "$page" "$out/lept.tif" \
  --cmd p_true /bin/true > "$out/processes.csv"

$py - "$out" << 'PY'
import csv, os, sys
out = sys.argv[1]
def words(name):
    return open(os.path.join(out, name)).read().split()
ours = {}
for row in csv.reader(l for l in open(os.path.join(out, "ours.csv")) if l[:1] == '"'):
    if row[0] != "name":
        ours[row[0]] = (float(row[2]), float(row[3]))  # in the unit of each benchmark: ms
opencv = {l.split()[0]: l.split()[1:] for l in open(os.path.join(out, "opencv.txt"))}
lept = words("lept_cc.txt")
def line(label, wall, cpu, extra=""):
    print("  %-58s %8.2f %8.2f %s" % (label, float(wall), float(cpu), extra))
print("In-process, ms:                                                  wall(best) cpu(mean)")
cc = ours["BM_Components/1"]
line("qorComputeComponents (marked binary)", *cc, "components")
line("qorComputeComponents (binary check included)", *ours["BM_Components/0"])
line("Leptonica pixConnCompBB, 8-connected", lept[0], lept[1], lept[2] + " components")
ocv_cc = opencv["connectedComponentsWithStats"]
line("OpenCV connectedComponentsWithStats, 8-connected", ocv_cc[0], ocv_cc[1], ocv_cc[2] + " components")
nib = ours["BM_Niblack"]
line("QORNiblackBinarization (15 x 15, k -0.2)", *nib)
ocv_nib = opencv["niBlackThreshold"]
line("OpenCV ximgproc.niBlackThreshold (15, k -0.2)", ocv_nib[0], ocv_nib[1], "1 thread")
ocv_nibt = opencv["niBlackThresholdThreads"]
line("OpenCV ximgproc.niBlackThreshold, default threads", ocv_nibt[0], ocv_nibt[1], ocv_nibt[2] + " threads")
line("clusterBinarize (the -bin step)", *ours["BM_ClusterBinarize"])
print("Whole processes on page-gray.tif, ms (medians):    wall     cpu      peak MiB")
proc = {}
medians = {row[0]: row[1:] for row in csv.reader(open(os.path.join(out, "processes.csv")))}
for name, label in [("p_bin", "zoneforge -bin page out.tif 128"), ("p_binc", "zoneforge -bin page out.tif"),
                    ("p_nib", "zoneforge -niblack page out.tif"),
                    ("p_binh", "  the same -bin 128, malloc with huge pages"),
                    ("p_nibh", "  the same -niblack, malloc with huge pages"),
                    ("p_tiffcp", "tiffcp -c none page out.tif"),
                    ("p_lept", "Leptonica threshold 128, 8-bit TIFF out"), ("p_true", "/bin/true")]:
    proc[name] = [float(v) for v in medians[name]]
    print("  %-50s %8.1f %8.1f %8.1f" % (label, *proc[name]))
print("Ratios (cpu; wall in brackets):")
def ratio(label, a, b):
    print("  %-58s %5.2f (%5.2f)" % (label, a[1] / b[1], a[0] / b[0]))
ratio("components / Leptonica", cc, (float(lept[0]), float(lept[1])))
ratio("components / OpenCV", cc, (float(ocv_cc[0]), float(ocv_cc[1])))
ratio("-bin 128 process / tiffcp -c none", proc["p_bin"], proc["p_tiffcp"])
ratio("  with huge pages", proc["p_binh"], proc["p_tiffcp"])
ratio("-niblack process / OpenCV Niblack in-process, 1 thread", proc["p_nib"], (float(ocv_nib[0]), float(ocv_nib[1])))
ratio("-niblack process / OpenCV Niblack, default threads", proc["p_nib"], (float(ocv_nibt[0]), float(ocv_nibt[1])))
ratio("  with huge pages, 1 thread", proc["p_nibh"], (float(ocv_nib[0]), float(ocv_nib[1])))
ratio("-bin 128 process / Leptonica threshold process", proc["p_bin"], proc["p_lept"])
print("  -niblack peak memory / page size (8.3 MiB):             %5.2f" % (proc["p_nib"][2] / 8.3))
PY
