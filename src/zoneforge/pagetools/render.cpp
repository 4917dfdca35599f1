#include "pagetools/render.h"

#include <filesystem>
#include <stdexcept>

#include "QORImage.h"
#include "QORShape.h"
#include "pagefile/attributes.h"
#include "pagefile/page_document.h"
#include "pagefile/page_image.h"
#include "pagefile/path_text.h"
#include "pagefile/text_file.h"
#include "pagefile/zone_rect.h"

namespace {

void drawZone(QORImage& page, const std::u16string& zoneLine) {
  const ZoneRect zone = readZoneRect(zoneLine);
  QORRectShape(zone.col, zone.row, zone.width, zone.height).qorDraw(page);
  for (int cut : readIntList(zoneLine, u" offsets")) {
    const int x = zone.col + cut;
    QORLineShape(QORPoint(x, zone.row), QORPoint(x, zone.row + zone.height)).qorDraw(page);
  }
}

}  // namespace

void runRender(const std::u16string& imagePath, const std::u16string& pagePath,
               const std::u16string& outputPath) {
  QORImage page = loadRequiredPage(imagePath);

  TextFileReader reader(pagePath);
  std::u16string line;
  while (reader.readLine(line)) {
    if (isTextLineZone(line)) drawZone(page, line);
  }

  const std::string output = pathBytes(outputPath);
  if (!page.qorSaveImage(output)) {
    throw std::runtime_error("cannot write image " + output +
                             ": its extension names no image format (tif, bmp, ppm, jpg)");
  }
  std::error_code ec;
  if (!std::filesystem::exists(output, ec)) {
    throw std::runtime_error("cannot write image " + output);
  }
}
