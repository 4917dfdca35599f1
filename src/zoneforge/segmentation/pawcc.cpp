#include "pawcc.h"

#include <cstdint>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "segmentation/cc_zone.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/transcription.h"

namespace {

class PawCcRewriter : public CcZoneRewriter {
 public:
  using CcZoneRewriter::CcZoneRewriter;

  std::vector<std::u16string> rewriteZone(const std::u16string& zoneLine,
                                          const QORImage& page) override {
    const std::u16string marked = markPaws(getAttribute(zoneLine, u"contents"));
    const ZoneRect rect = readZoneRect(zoneLine);
    if (int64_t{rect.col} + rect.width >= page.head.width ||
        int64_t{rect.row} + rect.height >= page.head.height) {
      notices.lines.push_back("warning: " + describeZone(rect) +
                              " reaches the edge of the page image (" +
                              formatInt(page.head.width) + " x " + formatInt(page.head.height) +
                              "); copied unchanged");
      return {zoneLine};
    }
    const std::vector<std::u16string> paws = splitAtSpaces(caretsToSpaces(marked));
    std::vector<int> boundaries;
    for (int k = 0; k + 1 < static_cast<int>(paws.size()); ++k) boundaries.push_back(k);
    const CcZoneCuts cut = cutZoneByInk(page, rect, paws, boundaries);
    notices.report(rect, cut);
    return {cutTextLine(page, rect, marked, cut.cuts,
                        {{u"woffsets", wordBoundaryList(marked)},
                         {u"alignscore", formatScore(cut.score)}})};
  }
};

}  // namespace

std::vector<std::string> runPawCc(const std::u16string& imagePath,
                                  const std::u16string& inputPath,
                                  const std::u16string& outputPath, double threshold) {
  PawCcRewriter rewriter(threshold);
  return runCcPass(imagePath, inputPath, outputPath, rewriter);
}
