#include "paw.h"

#include <cstdint>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_function_pass.h"
#include "segmentation/zone_pass.h"

namespace {

std::vector<std::u16string> rewritePawZone(const std::u16string& zoneLine, const QORImage& page,
                                           std::ostream& warnings) {
  const std::u16string marked = markPaws(getAttribute(zoneLine, u"contents"));
  const ZoneRect rect = readZoneRect(zoneLine);
  if (int64_t{rect.col} + rect.width >= page.head.width ||
      int64_t{rect.row} + rect.height >= page.head.height) {
    warnings << "warning: zone col=" << rect.col << " row=" << rect.row
             << " width=" << rect.width << " height=" << rect.height
             << " reaches the edge of the page image (" << page.head.width << " x "
             << page.head.height << "); copied unchanged\n"
             << std::flush;
    return {zoneLine};
  }
  return {cutTextLine(page, rect, marked, std::nullopt,
                      {{u"woffsets", wordBoundaryList(marked)}})};
}

}  // namespace

void runPaw(const std::u16string& imagePath, const std::u16string& inputPath,
            const std::u16string& outputPath, std::ostream& warnings) {
  rewriteZonesWith(loadRequiredPageAsIs(imagePath), inputPath, outputPath,
                   [&warnings](const std::u16string& zoneLine, const QORImage& page) {
                     return rewritePawZone(zoneLine, page, warnings);
                   });
}
