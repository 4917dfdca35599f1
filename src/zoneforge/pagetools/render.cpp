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
#include "pagefile/zone_attributes.h"
#include "pagefile/zone_rect.h"

namespace {

// saturated keeps a sum of two page coordinates in the int range. A clamped end or column lies
// far off any page, so the pixels drawn are those of the exact sum.
int saturated(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void drawZone(QORImage& page, const std::u16string& zoneLine, double doubtfulBelow) {
  const ZoneRect zone = readZoneRect(zoneLine);
  QORRectShape(zone.col, zone.row, zone.width, zone.height).qorDraw(page);
  const int bottom = saturated(int64_t{zone.row} + zone.height);
  const std::vector<int> cuts = readIntList(zoneLine, kOffsets);
  const std::vector<double> scores = readCutScores(zoneLine).value_or(std::vector<double>{});
  std::vector<QORLineShape> doubtful;
  for (size_t k = 0; k < cuts.size(); ++k) {
    const int x = saturated(int64_t{zone.col} + cuts[k]);
    QORLineShape cut(QORPoint(x, zone.row), QORPoint(x, bottom));
    if (k < scores.size() && scores[k] < doubtfulBelow) {
      cut.qorSetColor(255, 0, 255);
      doubtful.push_back(cut);
    } else {
      cut.qorDraw(page);
    }
  }
  for (const QORLineShape& cut : doubtful) cut.qorDraw(page);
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
