#!/usr/bin/python3
"""textline_opencv.py PAGE: the peer of `zoneforge -textline` in run_textline_bench.sh.

The same steps written with OpenCV and numpy as one would without this project: read the page
as 8-bit gray, binarize at 128, label 8-connected components with their statistics, keep the
letter-sized ones away from the edges, then cut bands from the 21-row average of the row ink
profile and trim each band by its column profile. Prints one "x y width height" line per band.
"""
import sys

import cv2
import numpy as np

MAX_SIZE = 70
MARGIN = 80
HALF_WINDOW = 10


def low_cluster_mean(values: np.ndarray) -> int:
    """Five rounds of two-means clustering; returns the low centre."""
    low, high = int(values.min()), int(values.max())
    for _ in range(5):
        near_low = np.abs(values - low) < np.abs(values - high)
        low = int(values[near_low].sum()) // (int(near_low.sum()) + 1)
        high = int(values[~near_low].sum()) // (int((~near_low).sum()) + 1)
    return low


def main() -> None:
    gray = cv2.imread(sys.argv[1], cv2.IMREAD_GRAYSCALE)
    height, width = gray.shape
    ink = (gray < 128).astype(np.uint8)
    count, labels, stats, _ = cv2.connectedComponentsWithStats(ink, connectivity=8)
    left, top, w, h = stats[:, 0], stats[:, 1], stats[:, 2], stats[:, 3]
    keep = (w < MAX_SIZE) & (h < MAX_SIZE) & (left >= MARGIN) & (top >= MARGIN)
    keep &= (left + w - 1 <= width - MARGIN) & (top + h - 1 <= height - MARGIN)
    keep[0] = False  # the background
    lines = keep[labels]
    rows = lines.sum(axis=1)
    window = 2 * HALF_WINDOW + 1
    average = np.convolve(rows, np.ones(window), mode="same") / window
    low = low_cluster_mean(rows)
    inside = average > low
    edges = np.flatnonzero(np.diff(np.concatenate(([0], inside.astype(np.int8), [0]))))
    for start, end in zip(edges[::2], edges[1::2]):
        columns = lines[start:end].sum(axis=0)
        threshold = low_cluster_mean(columns) // 3
        inked = np.flatnonzero(columns > threshold)
        if inked.size:
            print(inked[0], start, inked[-1] - inked[0], end - start)


if __name__ == "__main__":
    main()
