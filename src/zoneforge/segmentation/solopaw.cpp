#include "solopaw.h"

#include "pagefile/attributes.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_pass.h"

namespace {

class SoloPawRewriter : public ZoneRewriter {
 public:
  std::vector<std::u16string> rewriteZone(const std::u16string& zoneLine,
                                          const QORImage& page) override {
    const std::u16string marked = markPaws(getAttribute(zoneLine, u"contents"));
    return {cutTextLine(page, readZoneRect(zoneLine), marked)};
  }
};

}  // namespace

void runSoloPaw(const std::u16string& imagePath, const std::u16string& inputPath,
                const std::u16string& outputPath) {
  SoloPawRewriter rewriter;
  rewriteTextLineZones(imagePath, inputPath, outputPath, rewriter);
}
