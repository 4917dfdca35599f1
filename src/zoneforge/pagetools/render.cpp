#include "pagetools/render.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "QORImage.h"
#include "QORShape.h"
#include "pagefile/attributes.h"
#include "pagefile/path_text.h"
#include "pagefile/text_file.h"
#include "segmentation/zone_pass.h"

namespace {

// cutList reads a zone's cuts: the " offsets" numbers, joined by commas or blanks.
std::vector<int> cutList(const std::u16string& zoneLine) {
  std::string text = narrow(getAttribute(zoneLine, u" offsets"));
  std::replace(text.begin(), text.end(), ',', ' ');
  if (text.empty()) return {};
  return parseInts(text);
}

void drawZone(QORImage& page, const std::u16string& zoneLine) {
  const ZoneRect zone = readZoneRect(zoneLine);
  QORRectShape(zone.col, zone.row, zone.width, zone.height).qorDraw(page);
  for (int cut : cutList(zoneLine)) {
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
    if (getAttribute(line, u"yven_type") == u"DL_TEXTLINEGT") drawZone(page, line);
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
