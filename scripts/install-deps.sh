#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when any is missing.
set -euo pipefail
packages=(
  g++ clang libclang-rt-14-dev make cmake pkg-config libtiff-dev libjpeg-dev libgtest-dev libbenchmark-dev libtiff-tools
  libxml2-dev libxml2-utils                         # PAGE-XML in and out, schema validation in the tests
  groff-base man-db dpkg-dev fakeroot file          # manual page lint, the Debian package
  python3 python3-yaml python3-jinja2 python3-pil python3-pytest snakemake   # corpus runs and the report
  python3-flask                                     # zonebatch review: the review server
  slurm-wlm munge                                   # the one-node cluster test
  fonts-kacst fonts-noto-extra libraqm0             # bench/alignment_quality.py: its fonts (a Nastaliq face) and Arabic shaping
  chromium chromium-driver python3-selenium fonts-noto-core fonts-hosny-amiri   # the report's browser test and its Arabic font
)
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
