#include "solopaw.h"

#include <algorithm>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "segmentation/cut_finder.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_pass.h"

namespace {

class SoloPawRewriter : public ZoneRewriter {
 public:
  std::vector<std::u16string> rewriteZone(const std::u16string& zoneLine,
                                          const QORImage& page) override {
    const std::u16string marked = markPaws(getAttribute(zoneLine, u"contents"));
    const ZoneRect rect = readZoneRect(zoneLine);
    checkZoneInsidePage(page, rect);
    const std::u16string pieces = caretsToSpaces(marked);
    std::vector<int> cuts = findCutColumns(page, rect, countSpaces(pieces));
    std::sort(cuts.begin(), cuts.end());
    return {composeCutZoneLine(rect, cuts, pieces)};
  }
};

}  // namespace

void runSoloPaw(const std::u16string& imagePath, const std::u16string& inputPath,
                const std::u16string& outputPath) {
  const QORImage page = loadRequiredPageAsIs(imagePath);
  SoloPawRewriter rewriter;
  rewriteTextLineZones(page, inputPath, outputPath, rewriter);
}
