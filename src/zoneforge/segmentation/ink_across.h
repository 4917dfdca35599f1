#pragma once
// The ink that a cut crosses as it is drawn on a sloped line: the segment through its baseline
// point perpendicular to the baseline, read in the zone straightened along that baseline.

#include <vector>

#include "pagefile/zone_polygon.h"
#include "pagefile/zone_rect.h"
#include "segmentation/ink_groups.h"

class QORImage;

// BaselineSlant reads a zone's baseline as its straightened strip holds it: at a zone column,
// the baseline's slope on the page and its row in the strip.
class BaselineSlant {
 public:
  // BaselineSlant keeps references to `baseline` and `shift` (the strip's shift per zone column,
  // StraightZone), which must outlive it; `col` is the zone's first page column, `top` the page
  // row of the strip's row 0 (StraightZone::top).
  BaselineSlant(const PointList& baseline, int col, int top, const std::vector<int>& shift)
      : baseline_(baseline), col_(col), top_(top), shift_(shift) {}

  int width() const { return static_cast<int>(shift_.size()); }
  // slope returns dy/dx of the baseline at the centre of zone column c (0 <= c < width()).
  double slope(int c) const;
  // row returns the baseline's row in the strip at the centre of zone column c, in pixel edges
  // (a pixel's centre lies half a row below its row number).
  double row(int c) const;

 private:
  const PointList& baseline_;
  int col_;
  int top_;
  const std::vector<int>& shift_;
};

// crossesInk tells whether the cut at zone column `x` of the zone `rect` of `image` (the strip)
// crosses an ink pixel (grey below 128; 1, 8 or 24 bits) as it is drawn: the straight segment
// through the baseline's point there perpendicular to it, across the line's ink. With slope s
// and baseline row b at x, pixel (c, r) lies on it when floor(c + 0.5 + s * (r + 0.5 - b)) is x
// (its column moved along the baseline by its height above or below it: one pixel per row), and
// counts when it is ink of a component that `line` (findInkGroups of the same zone) keeps: of
// speckPixels(line.stroke) pixels or more, 8-connected, inside line.inkTop .. line.inkBottom, in
// a column whose line.profile is not 0 (those are not read). On a level baseline this is
// line.profile[x] > 0.
//   1. A column outside the rectangle, or a slant or profile narrower than it: false.
bool crossesInk(const QORImage& image, const ZoneRect& rect, const BaselineSlant& slant,
                const LineInk& line, int x);
