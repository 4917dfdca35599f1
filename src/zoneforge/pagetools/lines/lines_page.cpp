/*
 * Turns one page image into one page file of text line zones. The image is loaded and measured
 * against the pixel limit, its lines are found, and then the header, the zones and the trailer go
 * out in that order. The failures checked here are raised as exceptions.
 */
#include "pagetools/lines/lines_page.h"

#include <algorithm>
#include <stdexcept>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "pagefile/generated_page.h"
#include "pagefile/page_image.h"
#include "pagefile/path_text.h"
#include "pagefile/text_file.h"
#include "pagefile/zone_line_writer.h"
#include "pagefile/zone_polygon.h"
#include "pagetools/lines/line_finder.h"

namespace {

PointList pointList(const std::vector<QORPoint>& points) {
  PointList list;
  list.reserve(points.size());
  for (const QORPoint& p : points) list.push_back({p.x, p.y});
  return list;
}

}  // namespace

std::u16string composePolygonZoneLine(const std::vector<QORPoint>& polygon,
                                      const std::vector<QORPoint>& baseline, int pageWidth,
                                      int pageHeight) {
  // The rectangle and the points text are both taken from this one outline.
  const PointList outline = pointList(polygon);
  return composeTextLineZone(polygonBox(outline, pageWidth, pageHeight), {},
                             widen(formatZonePoints(outline)),
                             widen(formatZonePoints(pointList(baseline))));
}

void runLines(const std::u16string& imagePath, const std::u16string& outputPath,
              const std::u16string& xmlns) {
  const QORImage page = loadRequiredPageAsIs(imagePath);
  // Widened before multiplying: 50000 x 50000 is 2,500,000,000, which a 32-bit int cannot hold.
  const long long pixels = static_cast<long long>(page.head.width) * page.head.height;
  if (pixels > kMaxLinesPixels) {
    throw std::runtime_error("page too large for -lines: " + formatInt(page.head.width) + "x" +
                             formatInt(page.head.height) + " pixels, at most " +
                             std::to_string(kMaxLinesPixels));
  }
  // The search runs before the output is opened, so a page refused above or an exception from the
  // search leaves the output path untouched.
  const std::vector<FoundLine> lines = findLines(page);

  TextFileWriter out(outputPath, kEncodingUtf8);
  if (!out.isOpen()) throw std::runtime_error("cannot create page file: " + pathBytes(outputPath));
  writeGeneratedPageHeader(out, xmlns, imagePath, page.head.width, page.head.height);
  for (const FoundLine& line : lines) {
    // Fewer than three points enclose no area. Skipping them also keeps the rule that
    // composePolygonZoneLine gets a polygon that is not empty.
    if (line.polygon.size() < 3) continue;
    out.writeText(
        composePolygonZoneLine(line.polygon, line.baseline, page.head.width, page.head.height));
  }
  writeGeneratedPageTrailer(out);
  out.close();
}
