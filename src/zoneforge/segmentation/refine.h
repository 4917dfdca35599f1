#pragma once
// The -refine mode: every text-line zone of a page grown to the letters it cuts through,
// shrunk to its ink with a one-pixel margin, and its cuts moved off the ink.

#include <cstdint>
#include <string>
#include <vector>

#include "pagefile/zone_rect.h"
#include "pagefile/notices.h"


class QORImage;

// overlapArea returns the area of the intersection of two rectangles (right and bottom edges
// exclusive), 0 when they do not intersect in either direction. Computed in 64 bits.
int64_t overlapArea(const ZoneRect& a, const ZoneRect& b);

// snapCutsToGaps returns the cuts moved off the ink of a column profile of N counts (the
// profile is changed on the way). Neighbours are the other cuts in their given order, with 0
// before the first and N - 1 after the last.
//   1. Any cut below 0 or not below N: the cuts are returned unchanged.
//   2. A cut on a blank column (count 0) first has its whole blank run, with the inked column
//      at each end (or column 0 / N - 1), set to 1, so it is treated like a cut on ink.
//   3. A cut on ink moves to the first blank column from max(previous, cut - 10) up to
//      min(next, cut + 10), both ends included, scanning left to right; with none it stays.
std::vector<int> snapCutsToGaps(const std::vector<int>& cuts, std::vector<int>& profile);

// refineZone fits a zone rectangle and its cuts (relative to its col) to
// the ink of an 8-bit binarized page (ink 0). It returns false, changing nothing, when it
// leaves the zone as it is.
//   1. Components of the page within 100 pixels of the zone that overlap it and stick out of
//      it by at most 15 pixels on every side grow it; one that reaches 16 pixels beyond any
//      edge is ignored. The grown left and top edges are never below 1 (an edge at 0 or 1 is
//      moved to 1, the zone's own edge included), so the refined rectangle starts inside the
//      page.
//   2. The grown rectangle, cleared of specks (eraseSpecks), is shrunk to its inkBoundingBox
//      and one pixel is added on every side; a zone without ink thus grows by one pixel on
//      each side.
//   3. The cuts are shifted to keep their page columns, then snapped by snapCutsToGaps over the
//      ink counts of the refined columns (its last column and last row are not counted).
//   4. A zone so far beyond the right or bottom page edge that the search window is empty
//      (col - 100 above width - 2, or row - 100 above height - 2), or whose grown width or
//      height is negative: false.
//   5. A grown rectangle that does not lie inside the page throws std::runtime_error
//      (cutZoneImage).
bool refineZone(ZoneRect& zone, std::vector<int>& cuts, const QORImage& binarizedPage);

// refineZoneLine returns the zone line with "col", "row", "width", "height" and the " offsets"
// list replaced by refineZone's results. Only values already present are replaced. A zone whose
// "status" is "MISSING", or that refineZone leaves, is returned unchanged.
std::u16string refineZoneLine(const std::u16string& zoneLine, const QORImage& binarizedPage);

// runRefine binarizes the page image at threshold 128 and writes `inputPath` to `outputPath`
// (UTF-8 with byte-order mark, CR LF) with every text-line zone passed through refineZoneLine
// and every other line copied. A page image that cannot be read throws std::runtime_error
// naming it before the output is created; the image library may throw QORException. A zone
// with an outline (zone_polygon.h) is refined on the binarized page with every pixel of its
// rectangle outside the outline made background (ZoneInkPage); a bad outline or baseline is
// added to `notices` and the zone is refined as a rectangle.
void runRefine(const std::u16string& imagePath, const std::u16string& inputPath,
               const std::u16string& outputPath, Notices& notices);
