/*
 * Segments text-line zones into words, with the cuts looked for in the zone image.
 * rewriteSegwordZone needs no notices, so it is passed to the zone pass directly, without a
 * lambda.
 */
#include "segword.h"

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "pagefile/zone_attributes.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_pass.h"

namespace {

std::vector<std::u16string> rewriteSegwordZone(const std::u16string& zoneLine,
                                               const QORImage& page) {
  const std::u16string words = normalizeSpaces(getAttribute(zoneLine, kContents));
  const std::u16string status = getAttribute(zoneLine, kStatus);
  // The text goes in without markPaws, so its gaps are those between words, not between PAWs.
  return {cutTextLine(page, readZoneRect(zoneLine), words, std::nullopt,
                      {{std::u16string(kStatus.name), status}})};
}

}  // namespace

void runSegWord(const std::u16string& imagePath, const std::u16string& inputPath,
                const std::u16string& outputPath, Notices& /*notices*/) {
  rewriteTextLineZones(loadRequiredPageAsIs(imagePath), inputPath, outputPath, rewriteSegwordZone);
}
