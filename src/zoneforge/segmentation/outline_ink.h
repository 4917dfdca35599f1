#pragma once
// The ink-aligned and word modes on a zone with an outline: its ink read inside the outline,
// straightened along its baseline, and word zones that keep their part of the outline.

#include <string>
#include <vector>

#include "pagefile/zone_polygon.h"
#include "segmentation/cc_zone.h"

class QORImage;

// cutZoneByInkInOutline is cutZoneByInk on the zone's ink as its geometry gives it:
//   1. with an outline and a baseline, on the strip of straightenZone (columns are not moved,
//      so the cuts are columns of the zone as always), the cut confidences reading the ink
//      along each cut as drawn where the baseline slopes anywhere (BaselineSlant);
//   2. with an outline alone, on the rectangle with every pixel outside the outline made
//      background;
//   3. without outline (or when the strip has no pixel), cutZoneByInk of the page and rectangle
//      itself, so a zone without outline keeps its old results byte for byte.
CcZoneCuts cutZoneByInkInOutline(const QORImage& page, const ZoneRect& rect,
                                 const ZoneGeometry& geometry,
                                 const std::vector<std::u16string>& paws,
                                 const std::vector<int>& boundaries,
                                 const std::vector<int>& wordEnds = {});

// addWordOutline adds ` polygon="..."` to a word zone line made from a line zone `rect` with an
// outline: the part of the line's outline between the word's cuts at columns `left` and `right`
// of the zone, each cut perpendicular to the line's baseline (clipPolygonBetweenCuts), so that
// neighbouring words share their cut. Column 0 and the zone's last column are the zone's ends,
// where the outline is not cut. A line without outline, or a part with no area, adds nothing.
void addWordOutline(std::u16string& wordLine, const ZoneGeometry& line, const ZoneRect& rect,
                    int left, int right);
