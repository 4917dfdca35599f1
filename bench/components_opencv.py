"""components_opencv.py PAGE RUNS: in-process OpenCV references of run_components_bench.sh.

Prints the best wall time and the mean processor time, in milliseconds, of connectedComponentsWithStats (8-connected) on PAGE
binarized at 128, and of ximgproc.niBlackThreshold (window 15, k -0.2) on the gray PAGE, on
one thread and then on OpenCV's default number of threads."""
import sys
import time

import cv2


def timed(job, runs):
    walls, cpus = [], []
    for _ in range(runs):
        start, start_cpu = time.perf_counter(), time.process_time()
        result = job()
        walls.append((time.perf_counter() - start) * 1e3)
        cpus.append((time.process_time() - start_cpu) * 1e3)
    return min(walls), sum(cpus) / len(cpus), result


def main():
    page, runs = sys.argv[1], int(sys.argv[2])
    gray = cv2.imread(page, cv2.IMREAD_GRAYSCALE)
    threads = cv2.getNumThreads()
    cv2.setNumThreads(1)  # one thread, as the programs under test use
    _, ink = cv2.threshold(gray, 127, 255, cv2.THRESH_BINARY_INV)  # ink (below 128) = 255
    best, mean, result = timed(
        lambda: cv2.connectedComponentsWithStats(ink, connectivity=8), runs)
    print("connectedComponentsWithStats %.2f %.2f %d" % (best, mean, result[0] - 1))
    best, mean, _ = timed(
        lambda: cv2.ximgproc.niBlackThreshold(gray, 255, cv2.THRESH_BINARY, 15, -0.2),
        max(3, runs // 5))
    print("niBlackThreshold %.2f %.2f" % (best, mean))
    cv2.setNumThreads(threads)
    best, mean, _ = timed(
        lambda: cv2.ximgproc.niBlackThreshold(gray, 255, cv2.THRESH_BINARY, 15, -0.2),
        max(3, runs // 5))
    print("niBlackThresholdThreads %.2f %.2f %d" % (best, mean, threads))


main()
