#!/bin/bash
# batch_overhead.sh [BUILD_DIR] [PAGES]: the workflow engine's own cost on a corpus of PAGES
# (default 2000) small pages, copies of the bundled sample page (668 x 699, 1-bit, four lines)
# with its transcription, in folders of 100, run with the default configuration.
# It prints:
#   planning   seconds from the start of zonebatch to the start of the first step of any page;
#   wall       the run's wall time on all local cores (default configuration);
#   programs   the steps' own time: the sum of steps.json "seconds" over all pages, divided by
#              the cores, i.e. the wall time the programs would take if they were all there was;
#   baseline   the wall time of the same zoneforge commands run by a bare `xargs -P CORES` loop;
#   overhead   wall - programs and wall - baseline, each also as a share;
#   re-run     the wall time of a second run, which has nothing to do;
#   plan       wall and processor time of Snakemake planning the whole corpus again (a dry run
#              over the finished run: every group's inputs checked, nothing started).
# The wall times grow with the load of the machine: compare figures taken at the same load.
# Generated pages live in a temporary folder and are removed at the end.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build}
pages=${2:-2000}
cores=$(nproc)
cmake --build "$build" -j2 --target zoneforge > /dev/null
zf=$(realpath "$build/src/zoneforge/zoneforge")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$repo/samples" "$work/corpus" "$pages" <<'PY'
import pathlib, shutil, sys
samples, corpus, pages = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), int(sys.argv[3])
for i in range(pages):
    folder = corpus / f"f{i // 100:03d}"
    folder.mkdir(parents=True, exist_ok=True)
    shutil.copy(samples / "sample.tif", folder / f"p{i:05d}.tif")
    shutil.copy(samples / "sample.txt", folder / f"p{i:05d}.txt")
PY

start=$(date +%s.%N)
/usr/bin/python3 "$repo/python/bin/zonebatch" "$work/corpus" "$work/out" --cores "$cores" \
  --zoneforge "$zf" --no-report > "$work/run.log" 2>&1 || true
end=$(date +%s.%N)
tail -n 2 "$work/run.log"

# The same commands without the engine: one shell per page, xargs over the cores.
/usr/bin/python3 - "$work/out" "$zf" > "$work/pages.txt" <<'PY'
import json, pathlib, shlex, sys
out, zf = pathlib.Path(sys.argv[1]), sys.argv[2]
for steps in sorted((out / "pages").rglob("steps.json")):
    folder = steps.parent
    base = pathlib.Path(str(folder).replace("/out/pages/", "/base/pages/"))
    cmds = [shlex.join([zf, *s["command"][1:]]) + " > /dev/null 2>&1" for s in json.loads(steps.read_text())]
    print(f"mkdir -p {shlex.quote(str(base))} && cd {shlex.quote(str(base))} && " + "; ".join(cmds))
PY
base_start=$(date +%s.%N)
xargs -d '\n' -n 1 -P "$cores" -a "$work/pages.txt" sh -c > /dev/null 2>&1 || true
base_end=$(date +%s.%N)

rerun_start=$(date +%s.%N)
/usr/bin/python3 "$repo/python/bin/zonebatch" "$work/corpus" "$work/out" --cores "$cores" \
  --zoneforge "$zf" --no-report > /dev/null 2>&1 || true
rerun_end=$(date +%s.%N)
/usr/bin/time -f "plan: %e s wall, %U s user, %S s system (Snakemake dry run over $pages pages)" \
  /usr/bin/snakemake --snakefile "$repo/python/zonebatch/Snakefile" --directory "$work/out/.zonebatch" \
  --config plan="$work/out/.zonebatch/plan.json" --nolock --dry-run --quiet > /dev/null 2> "$work/plan.txt" || true

/usr/bin/python3 - "$work/out" "$start" "$end" "$base_start" "$base_end" "$rerun_start" "$rerun_end" "$cores" <<'PY'
import json, os, pathlib, sys
out = pathlib.Path(sys.argv[1])
start, end, bstart, bend, rstart, rend = map(float, sys.argv[2:8])
cores = int(sys.argv[8])

seconds, first, pages = 0.0, None, 0
for steps in (out / "pages").rglob("steps.json"):
    pages += 1
    seconds += sum(s["seconds"] or 0 for s in json.loads(steps.read_text()))
    for log in (steps.parent / "logs").iterdir():
        t = log.stat().st_mtime
        first = t if first is None else min(first, t)
wall, base = end - start, bend - bstart
programs = seconds / cores
print(f"pages {pages}, cores {cores}, load average {os.getloadavg()[0]:.1f}")
print(f"planning {first - start:.1f} s (start of zonebatch to the first step)")
print(f"wall {wall:.1f} s, programs {programs:.1f} s (steps' sum {seconds:.1f} s / {cores}), baseline {base:.1f} s")
print(f"overhead over the programs {wall - programs:.1f} s ({(wall - programs) / programs:.1%}), "
      f"over the baseline {wall - base:.1f} s ({(wall - base) / base:.1%})")
print(f"re-run with nothing to do {rend - rstart:.1f} s")
PY
tail -n 1 "$work/plan.txt"
