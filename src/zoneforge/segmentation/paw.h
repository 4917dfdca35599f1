#pragma once
// The -paw mode: PAW and word segmentation of the text-line zones of a page.

#include <string>

#include "pagefile/notices.h"
#include "pagefile/zone_rect.h"

class QORImage;

// leaveZoneAtPageEdge tells whether the PAW modes copy a zone unchanged because it
// reachesPageEdge, and in that case adds the line
// "warning: <describeZone> reaches the edge of the page image (W x H); copied unchanged".
bool leaveZoneAtPageEdge(const QORImage& page, const ZoneRect& rect, Notices& notices);

// runPaw rewrites every text-line zone of `inputPath` into `outputPath`: "contents" becomes the
// zone's PAWs (pieces of Arabic words) separated by single spaces, "offsets" one cut per PAW
// boundary found in the zone image (ascending), "woffsets" which of those boundaries, in
// reading order, are word boundaries. The zone's id, status and other attributes are not kept.
//   1. A zone whose right edge reaches the page's right edge (col + width >= page width), or
//      whose bottom edge reaches the bottom edge, is copied unchanged with one line on `notices`
//      (leaveZoneAtPageEdge).
//   2. A page image that cannot be read, and a zone with a negative col, row, width or height,
//      throw std::runtime_error; the output is then incomplete and must not be used.
void runPaw(const std::u16string& imagePath, const std::u16string& inputPath,
            const std::u16string& outputPath, Notices& notices);
