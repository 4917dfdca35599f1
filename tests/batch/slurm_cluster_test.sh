#!/usr/bin/env bash
# Runs a small corpus through zonebatch --slurm on a one-node Slurm cluster that this script
# starts (munged, slurmctld and slurmd, all configured in a temporary folder and stopped on exit),
# and checks that the page files are byte for byte those of a local run.
# Usage: slurm_cluster_test.sh ZONEFORGE
# Needs root (the daemons run as root). Elsewhere it is skipped (status 77), except under CI,
# where a cluster that cannot start fails the test.
set -euo pipefail
zoneforge=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

unavailable() {  # the cluster cannot run here: skip, or fail under CI
  echo "slurm cluster test: $*" >&2
  if [ -n "${CI:-}" ]; then
    echo "FAILED: under CI the one-node cluster must start" >&2
    exit 1
  fi
  echo "SKIPPED: $*"
  exit 77
}

[ "$(id -u)" -eq 0 ] || unavailable "needs root to start slurmctld and slurmd"
for tool in munged slurmctld slurmd sbatch sinfo scontrol squeue; do
  command -v "$tool" > /dev/null || unavailable "$tool is not installed"
done

tmp=$(mktemp -d /tmp/zonebatch-slurm.XXXXXX)
pids=()
cleanup() {
  local status=$?
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2> /dev/null || true
  done
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    for log in "$tmp"/*.log; do echo "== $log"; tail -n 30 "$log"; done >&2 2> /dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

free_port() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# munge, with a key of its own and its own socket.
mkdir -p "$tmp/state" "$tmp/spool"
head -c 1024 /dev/urandom > "$tmp/munge.key"
chmod 400 "$tmp/munge.key"
munged --force --foreground --key-file="$tmp/munge.key" --socket="$tmp/munge.sock" \
  --pid-file="$tmp/munged.pid" --log-file="$tmp/munged.log" --seed-file="$tmp/munged.seed" \
  > "$tmp/munged.out.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$tmp/munge.sock" ] && break; sleep 0.1; done
[ -S "$tmp/munge.sock" ] || unavailable "munged did not start"

cpus=$(nproc)
cat > "$tmp/slurm.conf" <<CONF
ClusterName=zonebatchtest
SlurmctldHost=localhost(127.0.0.1)
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
AuthInfo=socket=$tmp/munge.sock
CredType=cred/munge
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/slurmctld.pid
SlurmdPidFile=$tmp/slurmd.pid
SlurmctldLogFile=$tmp/slurmctld.log
SlurmdLogFile=$tmp/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
MpiDefault=none
ReturnToService=2
SlurmdTimeout=60
MinJobAge=600
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=batch Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$tmp/slurm.conf"

slurmctld -D -i -f "$SLURM_CONF" > "$tmp/slurmctld.out.log" 2>&1 &
pids+=($!)
slurmd -D -N localhost -f "$SLURM_CONF" > "$tmp/slurmd.out.log" 2>&1 &
pids+=($!)

# Ready when the node is idle.
state=""
for _ in $(seq 120); do
  state=$(sinfo -h -N -o %t 2> /dev/null || true)
  [ "$state" = "idle" ] && break
  sleep 0.5
done
[ "$state" = "idle" ] || unavailable "the node did not become idle (state: '${state:-none}')"
echo "cluster ready: node localhost idle, $cpus CPUs"

# A corpus of three pages, one a gray scan; jobs of two pages each.
corpus="$tmp/corpus"
mkdir -p "$corpus/batch1" "$corpus/batch2"
cp "$repo/samples/sample.tif" "$corpus/batch1/p1.tif"
cp "$repo/samples/sample.tif" "$corpus/batch1/p2.tif"
/usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).convert("L").save(sys.argv[2])' \
  "$repo/samples/sample.tif" "$corpus/batch2/p3.bmp"
for page in batch1/p1 batch1/p2 batch2/p3; do cp "$repo/samples/sample.txt" "$corpus/$page.txt"; done
printf 'group_size: 2\n' > "$tmp/config.yaml"

zonebatch=(/usr/bin/python3 "$repo/python/bin/zonebatch")
"${zonebatch[@]}" "$corpus" "$tmp/local" --cores 2 --zoneforge "$zoneforge" --config "$tmp/config.yaml" --no-report
"${zonebatch[@]}" "$corpus" "$tmp/cluster" --slurm --partition batch --account test --time 10:00 \
  --zoneforge "$zoneforge" --config "$tmp/config.yaml" --no-report

jobs=$(ls "$tmp/cluster/.zonebatch/slurm/" | wc -l)
[ "$jobs" -eq 2 ] || { echo "expected 2 Slurm jobs (3 pages, 2 per job), found $jobs" >&2; exit 1; }
diff -r -x logs -x steps.json "$tmp/local/pages" "$tmp/cluster/pages"
[ "$(find "$tmp/cluster/pages" -name 5a-words.xml | wc -l)" -eq 3 ]
cut -d, -f1-9 "$tmp/local/summary.csv" > "$tmp/local.csv"
cut -d, -f1-9 "$tmp/cluster/summary.csv" > "$tmp/cluster.csv"
diff "$tmp/local.csv" "$tmp/cluster.csv"
echo "the Slurm run's page files equal the local run's"
