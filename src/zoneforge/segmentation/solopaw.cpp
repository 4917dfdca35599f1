/*
 * Segments text-line zones into PAWs without testing for the page edge or recording word
 * boundaries.
 */
#include "solopaw.h"

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "pagefile/zone_attributes.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_pass.h"

namespace {

std::vector<std::u16string> rewriteSolopawZone(const std::u16string& zoneLine,
                                               const QORImage& page) {
  const std::u16string marked = markPaws(getAttribute(zoneLine, kContents));
  // With neither cuts nor extra attributes passed, the cuts are sought in the image and the new
  // line gets no woffsets.
  return {cutTextLine(page, readZoneRect(zoneLine), marked)};
}

}  // namespace

void runSolopaw(const std::u16string& imagePath, const std::u16string& inputPath,
                const std::u16string& outputPath, Notices& /*notices*/) {
  rewriteTextLineZones(loadRequiredPageAsIs(imagePath), inputPath, outputPath, rewriteSolopawZone);
}
