#include "updatepaw.h"

#include <algorithm>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "segmentation/cut_finder.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_pass.h"

namespace {

class UpdatePawRewriter : public ZoneRewriter {
 public:
  std::vector<std::u16string> rewriteZone(const std::u16string& zoneLine,
                                          const QORImage& page) override {
    const std::u16string marked = markPaws(getAttribute(zoneLine, u"contents"));
    const ZoneRect rect = readZoneRect(zoneLine);
    checkZoneInsidePage(page, rect);
    const std::u16string pieces = caretsToSpaces(marked);

    std::string kept = narrow(getAttribute(zoneLine, u" offsets"));
    std::replace(kept.begin(), kept.end(), ',', ' ');
    std::vector<int> cuts =
        kept.empty() ? findCutColumns(page, rect, countSpaces(pieces)) : parseInts(kept);
    std::sort(cuts.begin(), cuts.end());
    return {composeCutZoneLine(rect, cuts, pieces)};
  }
};

}  // namespace

void runUpdatePaw(const std::u16string& imagePath, const std::u16string& inputPath,
                  const std::u16string& outputPath) {
  const QORImage page = loadRequiredPageAsIs(imagePath);
  UpdatePawRewriter rewriter;
  rewriteTextLineZones(page, inputPath, outputPath, rewriter);
}
