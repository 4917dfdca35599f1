#include "paw.h"

#include <cstdint>
#include <cstdio>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_function_pass.h"
#include "segmentation/zone_pass.h"

namespace {

std::vector<std::u16string> rewritePawZone(const std::u16string& zoneLine, const QORImage& page) {
  const std::u16string marked = markPaws(getAttribute(zoneLine, u"contents"));
  const ZoneRect rect = readZoneRect(zoneLine);
  if (int64_t{rect.col} + rect.width >= page.head.width ||
      int64_t{rect.row} + rect.height >= page.head.height) {
    std::fprintf(stderr,
                 "warning: zone col=%d row=%d width=%d height=%d reaches the edge of the "
                 "page image (%d x %d); copied unchanged\n",
                 rect.col, rect.row, rect.width, rect.height, page.head.width,
                 page.head.height);
    return {zoneLine};
  }
  return {cutTextLine(page, rect, marked, std::nullopt,
                      {{u"woffsets", wordBoundaryList(marked)}})};
}

}  // namespace

void runPaw(const std::u16string& imagePath, const std::u16string& inputPath,
            const std::u16string& outputPath) {
  rewriteZonesWith(loadRequiredPageAsIs(imagePath), inputPath, outputPath, rewritePawZone);
}
