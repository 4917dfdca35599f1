#!/usr/bin/env bash
# install_deps_test.sh SCRIPT: the package sets of scripts/install-deps.sh, read with --dry-run
# (which installs nothing), against the lists written out here.
set -euo pipefail
script=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

BUILD="build: g++ make cmake pkg-config libtiff-dev libjpeg-dev libxml2-dev libgtest-dev"
TEST="test: clang libclang-rt-14-dev libxml2-utils groff-base man-db dpkg-dev fakeroot file python3 python3-yaml python3-jinja2 python3-pil python3-pytest snakemake python3-flask slurm-wlm munge python3-numpy libraqm0 chromium chromium-driver python3-selenium fonts-noto-core fonts-hosny-amiri"
BENCH="bench: libbenchmark-dev python3 python3-numpy python3-pil python3-opencv libtiff-tools libjpeg-turbo-progs libleptonica-dev time fonts-kacst fonts-noto-core fonts-noto-extra fonts-hosny-amiri libraqm0"
DEMO="demo: python3 python3-pil python3-numpy libraqm0 fonts-hosny-amiri python3-yaml python3-jinja2 snakemake python3-flask"

# arguments | expected output
cases=(
  "build|$BUILD"
  "build test|$BUILD
$TEST"
  "bench|$BENCH"
  "demo|$DEMO"
  "|$BUILD
$TEST
$BENCH
$DEMO"
)
for case in "${cases[@]}"; do
  args=${case%%|*}
  want=${case#*|}
  # shellcheck disable=SC2086  # the arguments split on purpose
  got=$(bash "$script" --dry-run $args) || fail "--dry-run $args: status $?"
  [ "$got" = "$want" ] || fail "--dry-run $args printed:
$got
expected:
$want"
done

# An unknown set is an error that names the sets, before anything is installed.
set +e
got=$(bash "$script" --dry-run build tests 2>&1)
status=$?
set -e
[ "$status" = 2 ] || fail "unknown set: status $status"
[ "$got" = "install-deps.sh: unknown set 'tests' (build, test, bench, demo)" ] ||
  fail "unknown set printed: $got"
echo "install-deps.sh: ${#cases[@]} selections and an unknown set as expected"
