/*
 * Shrinks the rectangle of text-line zones to their ink and leaves the rest of the line alone.
 * shrinkZoneLine does the work on one line and returns it unchanged when there is nothing to
 * measure; runShrink applies it to a whole page.
 */
#include "shrink.h"

#include <vector>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "pagefile/zone_ink.h"
#include "pagefile/zone_attributes.h"
#include "segmentation/ink_box.h"
#include "segmentation/zone_pass.h"

std::u16string shrinkZoneLine(const std::u16string& zoneLine, const QORImage& page,
                              Notices* notices) {
  if (getAttribute(zoneLine, kStatus) == u"MISSING") return zoneLine;
  const ZoneRect rect = readZoneRect(zoneLine);
  if (reachesPageEdge(page, rect)) return zoneLine;
  // Cropping comes before the test for an empty zone, so a negative value still throws even when
  // the width or height is 0.
  QORImage zone = grayZoneImage(page, rect);
  if (rect.width == 0 || rect.height == 0) return zoneLine;
  const ZoneGeometry geometry =
      readZoneGeometry(zoneLine, page.head.width, page.head.height,
                       notices ? &notices->lines : nullptr);
  // Masking has to precede the measurement, or ink of a neighbouring line inside the rectangle
  // would widen the box.
  if (geometry.hasPolygon()) maskOutsidePolygon(zone, rect, geometry.polygon);
  const QORRectShape box = inkBoundingBox(zone);
  std::u16string line = zoneLine;
  // The box is relative to the crop: a zone at col 200 with box.x 12 moves to col 212.
  writeZoneRect(line, {rect.col + box.x, rect.row + box.y, box.width, box.height});
  return line;
}

void runShrink(const std::u16string& imagePath, const std::u16string& inputPath,
               const std::u16string& outputPath, Notices& notices) {
  rewriteTextLineZones(loadRequiredPageAsIs(imagePath), inputPath, outputPath,
                   [&notices](const std::u16string& zoneLine, const QORImage& page) {
                     return std::vector<std::u16string>{shrinkZoneLine(zoneLine, page, &notices)};
                   });
}
