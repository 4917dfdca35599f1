#!/usr/bin/env bash
# install-deps.sh [--dry-run] [SET...]: installs the Debian packages of the given sets that are
# missing. The sets:
#   build  what configuring and building the programs needs (make build)
#   test   what every test of make test needs beyond the build (make test, .ci/run)
#   bench  what the scripts in bench/ need beyond the build (make bench)
#   demo   what make demo needs beyond the build
# No SET: every set. --dry-run prints one line per set, "SET: PACKAGE...", and installs nothing.
# To add a package, add it to its set's list below, with what needs it.
set -euo pipefail

build=(
  g++ make cmake pkg-config                         # the compiler and the build
  libtiff-dev libjpeg-dev libxml2-dev               # the image codecs, PAGE-XML in and out
  libgtest-dev                                      # configuring the test suite (ZF_TESTS is on)
)
test=(
  clang libclang-rt-14-dev                          # the fuzz and sanitizer runs
  libxml2-utils                                     # xmllint: schema validation of the PAGE-XML export
  groff-base man-db dpkg-dev fakeroot file          # manual page lint, the Debian package
  python3 python3-yaml python3-jinja2 python3-pil python3-pytest snakemake   # corpus runs and the report
  python3-flask                                     # zonebatch review: the review server
  slurm-wlm munge                                   # the one-node cluster test
  python3-numpy libraqm0                            # bench/handwriting_pages.py: the sloped page of the demo test (DemoPipeline)
  chromium chromium-driver python3-selenium fonts-noto-core fonts-hosny-amiri   # the report's browser test and its Arabic font
)
bench=(
  libbenchmark-dev                                  # the benchmark programs
  python3 python3-numpy python3-pil python3-opencv  # the generated pages and the comparisons
  libtiff-tools libjpeg-turbo-progs libleptonica-dev time   # the tools the programs are compared with
  fonts-kacst fonts-noto-core fonts-noto-extra fonts-hosny-amiri libraqm0   # bench/alignment_quality.py: its fonts and Arabic shaping
)
demo=(
  python3 python3-pil                               # scripts/side_by_side.py
  python3-numpy libraqm0 fonts-hosny-amiri          # bench/handwriting_pages.py: the page of sloped lines
  python3-yaml python3-jinja2 snakemake python3-flask   # the corpus run of the sample page, and zonebatch review of it
)
all_sets=(build test bench demo)

dry_run=0
chosen=()
for arg in "$@"; do
  case "$arg" in
    --dry-run) dry_run=1 ;;
    build|test|bench|demo) chosen+=("$arg") ;;
    *) echo "install-deps.sh: unknown set '$arg' (build, test, bench, demo)" >&2; exit 2 ;;
  esac
done
[ ${#chosen[@]} -eq 0 ] && chosen=("${all_sets[@]}")

packages=()
for name in "${chosen[@]}"; do
  declare -n list="$name"
  if [ "$dry_run" -eq 1 ]; then
    echo "$name: ${list[*]}"
  fi
  for p in "${list[@]}"; do
    [[ " ${packages[*]-} " == *" $p "* ]] || packages+=("$p")
  done
  unset -n list
done
[ "$dry_run" -eq 1 ] && exit 0

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
