#pragma once
// The ink of a zone as the modes read it: for a zone with an outline, only the pixels inside
// it, and for a zone with a baseline too, straightened along it. A zone without outline is read
// from its rectangle as always, through the page itself.

#include <optional>
#include <vector>

#include "QORImage.h"
#include "pagefile/zone_polygon.h"
#include "pagefile/zone_rect.h"

// ZoneInkPage hands each zone of a pass the page it reads its ink from. It keeps a working copy
// of the page, made when the first zone with an outline comes, in which only that zone's
// rectangle differs from the page: there every pixel outside the outline is background. The
// rectangle of the zone before is restored first, so each call costs the two rectangles' pixels.
class ZoneInkPage {
 public:
  // ZoneInkPage keeps a reference to `page`, which must outlive it and not change.
  explicit ZoneInkPage(const QORImage& page) : page_(page) {}

  // pageFor returns the page itself for a zone without polygon (the old path, untouched), else
  // the working copy masked for this zone. The reference is valid until the next call.
  //   1. A rectangle that zoneInsidePage refuses gets the page itself (the mode's own checks
  //      then apply as always).
  //   2. A page of a depth other than 1, 8 or 24 bits gets the page itself.
  const QORImage& pageFor(const ZoneGeometry& geometry, const ZoneRect& rect);

 private:
  const QORImage& page_;
  std::optional<QORImage> copy_;
  std::optional<ZoneRect> masked_;
};

// maskOutsidePolygon turns every pixel of `zoneImage` (the image of `rect` cut from the page,
// 1, 8 or 24 bits) that lies outside the polygon into background (white), one pass over its
// rows. An image of another depth, or without pixels, is left as it is.
void maskOutsidePolygon(QORImage& zoneImage, const ZoneRect& rect, const PointList& polygon);

// StraightZone is a zone's ink straightened along its baseline: column left + c of `image` is
// page column rect.col + c, and its row r is page row r + top + shift[c]. The `left` blank
// columns (on a 1-bit page, rect.col modulo 8) keep each pixel at its place in the byte, so rows
// are copied byte by byte.
struct StraightZone {
  QORImage image;
  int left = 0;
  int top = 0;
  std::vector<int> shift;  // per column of the rectangle
};

// straightenZone moves the pixels of `rect` that lie inside the polygon so that the baseline
// becomes level: each column x by the baseline's row at x + 0.5 less its row at the
// rectangle's middle column, rounded (past the baseline's ends it runs flat). Every other pixel
// of the strip is background; the strip is as tall as the moved pixels reach, in the page's
// depth. Columns are not moved sideways, so a cut found in the strip is the same column of the
// zone.
//   1. No polygon, no baseline, a rectangle outside the page, no pixel inside the polygon, or a
//      page depth other than 1, 8 or 24 bits: no value.
std::optional<StraightZone> straightenZone(const QORImage& page, const ZoneRect& rect,
                                           const ZoneGeometry& geometry);
