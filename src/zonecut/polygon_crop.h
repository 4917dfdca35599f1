#pragma once
// Cutting polygons out of page images and masking their outside.

#include <ostream>

#include "QORImage.h"
#include "vertex.h"

// kOutlineOnly, kFillBlack and kFillWhite are the fill modes: what maskPolygon paints outside
// the polygon (nothing, black, white). Any other value paints nothing.
constexpr int kOutlineOnly = 0;
constexpr int kFillBlack = 1;
constexpr int kFillWhite = 2;

// kMaxCropPixels bounds the result of cropPolygon (width times height) so that a polygon
// reaching far outside the page is refused instead of allocating a huge image.
constexpr long long kMaxCropPixels = 1LL << 26;

// rotatePoint turns (px, py) by `angle` radians around the origin in single precision:
// (px cs - py sn, px sn + py cs) with cs and sn the single-precision numbers nearest to
// cos(angle) and sin(angle), the products and sums in single precision, each coordinate
// truncated toward zero. A result outside the int range stops the command with a message.
Vertex rotatePoint(int px, int py, float angle);

// cropPolygon returns the bounding box of `polygon` cut out of `page`, masked by maskPolygon
// (always 24 bits).
//   1. The box runs from the smallest to the largest corner coordinates, the smallest clipped
//      to at most the page size and the largest to at least 0.
//   2. A box inside the page is cut at the page's depth. A box reaching outside writes
//      "box out of image" to `err` and goes on with an 8-bit gray copy in which positions
//      outside the page are white.
//   3. A box of more than kMaxCropPixels pixels stops the command with "box too large".
QORImage cropPolygon(const Polygon& polygon, const QORImage& page, int mode, std::ostream& err);

// maskPolygon brings `target` to 24 bits, marks the first corner with a disc of radius below
// 10 pixels, paints the outside of the polygon in modes 1 (black) and 2 (white), and draws the
// outline in the shapes' default colour (255, 0, 0).
//   1. The outside is found by filling the outline mask from a seed: the centroid of the first
//      three consecutive corners (k, k + 1, k + 2) that turn clockwise on the screen. Without
//      such a turn " Polygon self intersect" goes to `err` and nothing is painted; corners
//      given counter-clockwise therefore only get their outline.
//   2. Any mode other than 0 looks for the seed; only 1 and 2 paint.
//   3. An empty polygon leaves the target unchanged.
void maskPolygon(const Polygon& polygon, QORImage& target, int mode, std::ostream& err);
