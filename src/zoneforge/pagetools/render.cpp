#include "pagetools/render.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "QORImage.h"
#include "QORImageFile.h"
#include "QORShape.h"
#include "pagefile/attributes.h"
#include "pagefile/cut_scores.h"
#include "pagefile/page_document.h"
#include "pagefile/page_image.h"
#include "pagefile/path_text.h"
#include "pagefile/text_file.h"
#include "pagefile/zone_polygon.h"
#include "pagefile/zone_attributes.h"
#include "pagefile/zone_rect.h"

namespace {

// saturated keeps a sum of two page coordinates in the int range. A clamped end or column lies
// far off any page, so the pixels drawn are those of the exact sum.
int saturated(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// drawCuts draws the cut segments in order, those whose confidence lies below `doubtfulBelow` in
// magenta and after the others, so a doubtful cut stays visible where cuts meet.
void drawCuts(QORImage& page, std::vector<QORLineShape> cuts, const std::vector<double>& scores,
              double doubtfulBelow) {
  std::vector<QORLineShape> doubtful;
  for (size_t k = 0; k < cuts.size(); ++k) {
    if (k < scores.size() && scores[k] < doubtfulBelow) {
      cuts[k].qorSetColor(255, 0, 255);
      doubtful.push_back(cuts[k]);
    } else {
      cuts[k].qorDraw(page);
    }
  }
  for (const QORLineShape& cut : doubtful) cut.qorDraw(page);
}

// drawOutlinedZone draws a zone with an outline: the outline in red, its baseline in blue, and
// each cut as the segment across the outline that cutSegment gives.
void drawOutlinedZone(QORImage& page, const ZoneRect& zone, const ZoneGeometry& geometry,
                      const std::u16string& zoneLine, double doubtfulBelow) {
  const PointList& outline = geometry.polygon;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const PolyPoint a = outline[i], b = outline[(i + 1) % outline.size()];
    QORLineShape(QORPoint(a.x, a.y), QORPoint(b.x, b.y)).qorDraw(page);
  }
  for (std::size_t i = 0; i + 1 < geometry.baseline.size(); ++i) {
    const PolyPoint a = geometry.baseline[i], b = geometry.baseline[i + 1];
    QORLineShape line(QORPoint(a.x, a.y), QORPoint(b.x, b.y));
    line.qorSetColor(0, 0, 255);
    line.qorDraw(page);
  }
  const std::vector<int> offsets = readIntList(zoneLine, kOffsets);
  std::vector<double> scores = readCutScores(zoneLine).value_or(std::vector<double>{});
  std::vector<QORLineShape> cuts;
  std::vector<double> cutScores;
  for (size_t k = 0; k < offsets.size(); ++k) {
    const auto segment =
        cutSegment(outline, geometry.baseline, saturated(int64_t{zone.col} + offsets[k]));
    if (!segment) continue;
    cuts.emplace_back(QORPoint(segment->top.x, segment->top.y),
                      QORPoint(segment->bottom.x, segment->bottom.y));
    cutScores.push_back(k < scores.size() ? scores[k] : 1.0);
  }
  drawCuts(page, std::move(cuts), cutScores, doubtfulBelow);
}

void drawZone(QORImage& page, const std::u16string& zoneLine, double doubtfulBelow) {
  const ZoneRect zone = readZoneRect(zoneLine);
  const ZoneGeometry geometry =
      readZoneGeometry(zoneLine, page.head.width, page.head.height, nullptr);
  if (geometry.hasPolygon()) return drawOutlinedZone(page, zone, geometry, zoneLine, doubtfulBelow);
  QORRectShape(zone.col, zone.row, zone.width, zone.height).qorDraw(page);
  const int bottom = saturated(int64_t{zone.row} + zone.height);
  std::vector<QORLineShape> cuts;
  for (int cut : readIntList(zoneLine, kOffsets)) {
    const int x = saturated(int64_t{zone.col} + cut);
    cuts.emplace_back(QORPoint(x, zone.row), QORPoint(x, bottom));
  }
  drawCuts(page, std::move(cuts), readCutScores(zoneLine).value_or(std::vector<double>{}),
           doubtfulBelow);
}

}  // namespace

void runRender(const std::u16string& imagePath, const std::u16string& pagePath,
               const std::u16string& outputPath, double doubtfulBelow) {
  QORImage page = loadRequiredPage(imagePath);

  TextFileReader reader(pagePath);
  std::u16string line;
  while (reader.readLine(line)) {
    if (isTextLineZone(line)) drawZone(page, line, doubtfulBelow);
  }

  const std::string output = pathBytes(outputPath);
  const QORSaveResult saved = qorSaveImageChecked(page, output);
  if (saved == QORSaveResult::UnsupportedExtension) {
    throw std::runtime_error("cannot write image " + output +
                             ": its extension names no image format (tif, bmp, ppm, jpg)");
  }
  if (saved != QORSaveResult::Written) throw std::runtime_error("cannot write image " + output);
}
