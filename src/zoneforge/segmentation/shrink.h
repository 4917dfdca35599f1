#pragma once
// The -shrink mode: every text-line zone of a page shrunk to the box of the ink inside it.

#include <string>
#include "pagefile/notices.h"


class QORImage;

// shrinkZoneLine returns the zone line with "col", "row", "width" and "height" replaced by the
// inkBoundingBox of grayZoneImage of the zone (a page of 1, 8 or 24 bits), in page
// coordinates. Only values already present are replaced; every other character of the line stays, "offsets" included
// (the cuts are not moved).
//   1. A zone whose "status" is "MISSING" is returned unchanged; any other status, or none, is
//      shrunk.
//   2. A zone whose right edge reaches the last page column (col + width >= page width) or
//      whose bottom edge reaches the last page row (reachesPageEdge) is returned unchanged.
//   3. A zone of width or height 0 is returned unchanged.
//   4. A zone without ink keeps its numbers (the box is the whole crop).
//   5. A negative col, row, width or height throws std::runtime_error (cutZoneImage).
//   6. A zone with an outline (zone_polygon.h) is measured on the ink inside it; the outline is
//      kept. A bad
// outline or baseline is reported into `notices` (readZoneGeometry) when it is given, and the
// zone is read as its rectangle.
std::u16string shrinkZoneLine(const std::u16string& zoneLine, const QORImage& page,
                              Notices* notices = nullptr);

// runShrink writes `inputPath` to `outputPath` (UTF-8 with byte-order mark, CR LF) with every
// text-line zone passed through shrinkZoneLine and every other line copied. A page image that
// cannot be read throws std::runtime_error naming it before the output is created.
// Only bad outlines and baselines are added to `notices`.
void runShrink(const std::u16string& imagePath, const std::u16string& inputPath,
               const std::u16string& outputPath, Notices& notices);
