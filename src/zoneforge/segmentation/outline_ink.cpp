/*
 * Chooses the pixels on which a line zone is cut, hands them to cutZoneByInk, and clips the line's
 * outline for word zones. Paws, boundaries and word ends pass through unchanged; the paths differ
 * in the image, the rectangle and the optional slant.
 */
#include "segmentation/outline_ink.h"

#include <algorithm>
#include <cstdint>

#include "QORImage.h"
#include "pagefile/zone_ink.h"

CcZoneCuts cutZoneByInkInOutline(const QORImage& page, const ZoneRect& rect,
                                 const ZoneGeometry& geometry,
                                 const std::vector<std::u16string>& paws,
                                 const std::vector<int>& boundaries,
                                 const std::vector<int>& wordEnds) {
  if (!geometry.hasPolygon() || !zoneInsidePage(page, rect) || rect.width == 0 ||
      rect.height == 0) {
    return cutZoneByInk(page, rect, paws, boundaries, wordEnds);
  }
  if (const auto strip = straightenZone(page, rect, geometry)) {
    const BaselineSlant slant(geometry.baseline, rect.col, strip->top, strip->shift);
    // One differing y is enough to pass the slant: 40, 40, 40 gives nullptr, 40, 40, 41 gives
    // &slant.
    const bool level = std::all_of(geometry.baseline.begin(), geometry.baseline.end(),
                                   [&](PolyPoint p) { return p.y == geometry.baseline[0].y; });
    return cutZoneByInk(strip->image, ZoneRect{strip->left, 0, rect.width,
                                               strip->image.head.height},
                        paws, boundaries, wordEnds, level ? nullptr : &slant);
  }
  // The cut-out holds just the zone, so its rectangle starts at 0, 0 and cuts stay relative to the
  // zone's left edge.
  QORImage zone = cutZoneImage(page, rect);
  maskOutsidePolygon(zone, rect, geometry.polygon);
  return cutZoneByInk(zone, ZoneRect{0, 0, rect.width, rect.height}, paws, boundaries,
                      wordEnds);
}

void addWordOutline(std::u16string& wordLine, const ZoneGeometry& line, const ZoneRect& rect,
                    int left, int right) {
  if (!line.hasPolygon()) return;
  // With rect.col 200 and width 100, left 30 gives 230, while right 99 gives INT32_MAX, keeping
  // outline parts beyond the rectangle.
  const int x0 = left <= 0 ? INT32_MIN : rect.col + left;
  const int x1 = right >= rect.width - 1 ? INT32_MAX : rect.col + right;
  const PointList part = clipPolygonBetweenCuts(line.polygon, line.baseline, x0, x1);
  if (part.empty()) return;
  writeZonePoints(wordLine, kPolygonExact, part);
}
