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
#include "pagetools/lines/line_finder.h"

std::string formatPoints(const std::vector<QORPoint>& points) {
  std::string text;
  for (const QORPoint& p : points) {
    if (!text.empty()) text += ' ';
    text += formatInt(p.x) + "," + formatInt(p.y);
  }
  return text;
}

std::u16string composePolygonZoneLine(const std::vector<QORPoint>& polygon,
                                      const std::vector<QORPoint>& baseline) {
  int left = polygon.front().x;
  int right = left;
  int top = polygon.front().y;
  int bottom = top;
  for (const QORPoint& p : polygon) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return composeTextLineZone(ZoneRect{left, top, right - left, bottom - top}, {},
                             widen(formatPoints(polygon)), widen(formatPoints(baseline)));
}

void runLines(const std::u16string& imagePath, const std::u16string& outputPath,
              const std::u16string& xmlns) {
  const QORImage page = loadRequiredPageAsIs(imagePath);
  const long long pixels = static_cast<long long>(page.head.width) * page.head.height;
  if (pixels > kMaxLinesPixels) {
    throw std::runtime_error("page too large for -lines: " + formatInt(page.head.width) + "x" +
                             formatInt(page.head.height) + " pixels, at most " +
                             std::to_string(kMaxLinesPixels));
  }
  const std::vector<FoundLine> lines = findLines(page);

  TextFileWriter out(outputPath, kEncodingUtf8);
  if (!out.isOpen()) throw std::runtime_error("cannot create page file: " + pathBytes(outputPath));
  writeGeneratedPageHeader(out, xmlns, imagePath, page.head.width, page.head.height);
  for (const FoundLine& line : lines) {
    if (line.polygon.size() < 3) continue;
    out.writeText(composePolygonZoneLine(line.polygon, line.baseline));
  }
  writeGeneratedPageTrailer(out);
  out.close();
}
