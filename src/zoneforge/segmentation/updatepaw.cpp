#include "updatepaw.h"

#include <optional>
#include <utility>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_pass.h"

namespace {

// kOffsetsNeedle finds "offsets" with the blank in front of it, so "woffsets" never matches.
constexpr std::u16string_view kOffsetsNeedle = u" offsets";

std::vector<std::u16string> rewriteUpdatepawZone(const std::u16string& zoneLine,
                                                 const QORImage& page) {
  const std::u16string marked = markPaws(getAttribute(zoneLine, u"contents"));
  // Any text at all keeps the zone's own cuts, even when none of it reads as a number.
  std::optional<std::vector<int>> kept;
  if (!getAttribute(zoneLine, kOffsetsNeedle).empty()) {
    kept = readIntList(zoneLine, kOffsetsNeedle);
  }
  return {cutTextLine(page, readZoneRect(zoneLine), marked, std::move(kept))};
}

}  // namespace

void runUpdatePaw(const std::u16string& imagePath, const std::u16string& inputPath,
                  const std::u16string& outputPath, Notices& /*notices*/) {
  rewriteTextLineZones(loadRequiredPageAsIs(imagePath), inputPath, outputPath,
                   rewriteUpdatepawZone);
}
