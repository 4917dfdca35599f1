#include "segword.h"

#include <algorithm>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "segmentation/cut_finder.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_pass.h"

namespace {

class SegWordRewriter : public ZoneRewriter {
 public:
  std::vector<std::u16string> rewriteZone(const std::u16string& zoneLine,
                                          const QORImage& page) override {
    const std::u16string words = normalizeSpaces(getAttribute(zoneLine, u"contents"));
    const ZoneRect rect = readZoneRect(zoneLine);
    checkZoneInsidePage(page, rect);
    const std::u16string pieces = caretsToSpaces(words);
    std::vector<int> cuts = findCutColumns(page, rect, countSpaces(pieces));
    std::sort(cuts.begin(), cuts.end());
    const std::u16string status = getAttribute(zoneLine, u"status");
    return {composeCutZoneLine(rect, cuts, pieces, {{u"status", status}})};
  }
};

}  // namespace

void runSegWord(const std::u16string& imagePath, const std::u16string& inputPath,
                const std::u16string& outputPath) {
  const QORImage page = loadRequiredPageAsIs(imagePath);
  SegWordRewriter rewriter;
  rewriteTextLineZones(page, inputPath, outputPath, rewriter);
}
