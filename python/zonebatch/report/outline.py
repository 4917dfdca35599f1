"""The cut rule of zones with an outline, for drawing: a cut stored as column x of a zone with a
baseline crosses the baseline at x and runs perpendicular to it, from the outline's top edge to
its bottom edge (vertical when the zone has no baseline). The same rule as the C++ modes'
pagefile/zone_polygon.h, so the report draws cuts where -render draws them."""

from __future__ import annotations

import math

Point = tuple[int, int]


def _segment_at(baseline: list[Point], x: float) -> int | None:
    """The first baseline segment whose columns enclose x (a vertical one never does)."""
    for i in range(len(baseline) - 1):
        a, b = baseline[i][0], baseline[i + 1][0]
        if a != b and min(a, b) <= x <= max(a, b):
            return i
    return None


def baseline_row_at(baseline: list[Point], x: float) -> float:
    """The baseline's row at column x: linear on the first segment that encloses x, flat past
    the ends; 0 for no baseline."""
    if not baseline:
        return 0.0
    i = _segment_at(baseline, x)
    if i is not None:
        (ax, ay), (bx, by) = baseline[i], baseline[i + 1]
        return ay + (x - ax) * (by - ay) / (bx - ax)
    low = min(baseline, key=lambda p: p[0])
    high = max(baseline, key=lambda p: p[0])
    return float(low[1] if x < low[0] else high[1])


def baseline_slope_at(baseline: list[Point], x: float) -> float:
    """dy/dx of the baseline segment at x; 0 past the ends and for no baseline."""
    i = _segment_at(baseline, x)
    if i is None:
        return 0.0
    (ax, ay), (bx, by) = baseline[i], baseline[i + 1]
    return (by - ay) / (bx - ax)


def cut_segment(polygon: list[Point], baseline: list[Point],
                x: int) -> tuple[float, float, float, float] | None:
    """The cut at column x as (x1, y1, x2, y2), top end first, or None when the line through the
    cut meets the outline on one side only or not at all."""
    slope = baseline_slope_at(baseline, x)
    norm = math.hypot(1.0, slope)
    down = (-slope / norm, 1.0 / norm)
    if baseline:
        origin = (float(x), baseline_row_at(baseline, x))
    else:
        rows = [p[1] for p in polygon]
        origin = (float(x), (min(rows) + max(rows)) / 2.0)
    up, below = -math.inf, math.inf
    for i, (ax, ay) in enumerate(polygon):
        bx, by = polygon[(i + 1) % len(polygon)]
        ex, ey = bx - ax, by - ay
        det = down[0] * -ey - down[1] * -ex
        if det == 0:
            continue
        rx, ry = ax - origin[0], ay - origin[1]
        t = (rx * -ey - ry * -ex) / det
        u = (down[0] * ry - down[1] * rx) / det
        if not 0 <= u <= 1:
            continue
        if t <= 0:
            up = max(up, t)
        if t >= 0:
            below = min(below, t)
    if up == -math.inf or below == math.inf:
        return None
    return (origin[0] + up * down[0], origin[1] + up * down[1],
            origin[0] + below * down[0], origin[1] + below * down[1])
