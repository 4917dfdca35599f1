#pragma once
// The ink that a cut crosses as it is drawn on a sloped line: the segment through its baseline
// point perpendicular to the baseline, read in the zone straightened along that baseline.

#include <vector>

#include "pagefile/zone_rect.h"

class QORImage;

// BaselineSlant is a zone's baseline as its straightened strip holds it, per zone column: the
// baseline's slope on the page (dy/dx) and its row in the strip (relative to the rectangle's
// top row, pixel edges, so a pixel's centre is half a row below its row number).
struct BaselineSlant {
  std::vector<double> slope;
  std::vector<double> row;
};

// inkAcross counts the ink pixels (grey below 128; 1, 8 or 24 bits) of the zone `rect` of
// `image` that the perpendicular to the baseline through them brings to zone column `x`: pixel
// (c, r) counts when floor(c + 0.5 + slope[c] * (r + 0.5 - row[c])) is x, its column moved
// along the baseline by its height above or below it, and belongs to an 8-connected component
// of at least `componentPixels` pixels (specks left out, as findInkGroups leaves them out of the
// column profile). A level baseline counts column x alone.
//   1. A column outside the rectangle, or a slant shorter than the rectangle's width, gives 0.
int inkAcross(const QORImage& image, const ZoneRect& rect, const BaselineSlant& slant, int x,
              int componentPixels);
