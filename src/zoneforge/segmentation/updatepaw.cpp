#include "updatepaw.h"

#include <optional>
#include <utility>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "pagefile/zone_attributes.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_pass.h"

namespace {

std::vector<std::u16string> rewriteUpdatepawZone(const std::u16string& zoneLine,
                                                 const QORImage& page) {
  const std::u16string marked = markPaws(getAttribute(zoneLine, kContents));
  // Any text at all keeps the zone's own cuts, even when none of it reads as a number.
  std::optional<std::vector<int>> kept;
  if (!getAttribute(zoneLine, kOffsets).empty()) {
    kept = readIntList(zoneLine, kOffsets);
  }
  return {cutTextLine(page, readZoneRect(zoneLine), marked, std::move(kept))};
}

}  // namespace

void runUpdatePaw(const std::u16string& imagePath, const std::u16string& inputPath,
                  const std::u16string& outputPath, Notices& /*notices*/) {
  rewriteTextLineZones(loadRequiredPageAsIs(imagePath), inputPath, outputPath,
                   rewriteUpdatepawZone);
}
