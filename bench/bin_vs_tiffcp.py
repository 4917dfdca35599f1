"""bin_vs_tiffcp.py ZONEFORGE PAGE [RUNS]: times `zoneforge -bin PAGE out.tif 128` against
`tiffcp -c none PAGE out.tif`, the two run alternately in one loop so that both see the same
load. Prints, per command, the median and mean processor time (user + system, ms), the best
wall time (ms) and the mean count of minor page faults, then the ratio of the processor times."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

exe, page = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 40
out = tempfile.mkdtemp()
commands = {
    "zoneforge -bin 128": [exe, "-bin", page, os.path.join(out, "bin.tif"), "128"],
    "tiffcp -c none": ["tiffcp", "-c", "none", page, os.path.join(out, "copy.tif")],
}
samples = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        start = time.perf_counter()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        wall = (time.perf_counter() - start) * 1e3
        if status != 0:
            sys.exit("failed: " + " ".join(command))
        samples[name].append(((usage.ru_utime + usage.ru_stime) * 1e3, wall, usage.ru_minflt))
print("%-22s %10s %10s %10s %10s" % ("", "cpu median", "cpu mean", "wall best", "minflt"))
cpu = {}
for name, rows in samples.items():
    cpus = [r[0] for r in rows]
    cpu[name] = (statistics.median(cpus), statistics.mean(cpus))
    print("%-22s %10.2f %10.2f %10.2f %10.0f" % (name, cpu[name][0], cpu[name][1],
                                                  min(r[1] for r in rows),
                                                  statistics.mean(r[2] for r in rows)))
a, b = cpu["zoneforge -bin 128"], cpu["tiffcp -c none"]
print("ratio (cpu median; mean): %.2f; %.2f" % (a[0] / b[0], a[1] / b[1]))
