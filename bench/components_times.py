"""components_times.py RUNS COMMAND...: runs COMMAND RUNS times (output discarded) and prints
the best wall time, the mean processor time (user + system) in milliseconds and the largest
resident size in MB, for run_components_bench.sh."""
import os
import subprocess
import sys
import time

runs, command = int(sys.argv[1]), sys.argv[2:]
walls, cpus, peak = [], [], 0
for _ in range(runs):
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    walls.append((time.perf_counter() - start) * 1e3)
    cpus.append((usage.ru_utime + usage.ru_stime) * 1e3)
    peak = max(peak, usage.ru_maxrss)
    if status != 0:
        sys.exit("failed: " + " ".join(command))
print("%.1f %.1f %.1f" % (min(walls), sum(cpus) / len(cpus), peak / 1024))
