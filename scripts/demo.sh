#!/usr/bin/env bash
# Runs the workflow on the bundled sample page. Usage: demo.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:-build}
out=${2:-demo-out}
mkdir -p "$out"
echo "zoneforge built at $build/src/zoneforge/zoneforge; the demo workflow lands with the page tools."
