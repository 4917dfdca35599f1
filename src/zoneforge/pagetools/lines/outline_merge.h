#pragma once
// -lines: two outlines lying along one another merged into one.

#include <cstdint>
#include <vector>

#include "QORShape.h"

// mergeAlong gives one outline holding the rings `a` and `b` (at least 3 points each) that lie
// along direction `angle` (radians from the page's x axis): at every pixel along that
// direction, from the first ring's start to the last one's end, it reaches from the least to
// the greatest of the two rings' extents across there, turning the way `a` turns. Where a ring
// holds a bay across (a ring turned back on itself along the direction), the bay is filled.
// Its points lie within the box of the two rings' points.
// An empty list where the outline would touch itself (the rings thinner than a pixel
// somewhere) or would hold more than `maxPoints` points.
std::vector<QORPoint> mergeAlong(const std::vector<QORPoint>& a, const std::vector<QORPoint>& b,
                                 double angle, size_t maxPoints);

// turnAt gives twice the signed area of the triangle o, a, b: above 0 where o -> a -> b turns
// the way from the page's x axis to its y axis, 0 where the three lie on one line.
int64_t turnAt(const QORPoint& o, const QORPoint& a, const QORPoint& b);

// convexHull gives the convex hull of `ring`, turning the way `ring` turns (collinear points
// left out; fewer than 3 points where `ring` has no area, none for an empty ring).
std::vector<QORPoint> convexHull(const std::vector<QORPoint>& ring);
