/*
 * Segments text-line zones into PAWs, with the cuts looked for in the zone image. runPaw loads the
 * page and passes zone lines to rewritePawZone, which either copies a line or builds a new one.
 * The page-edge test is kept outside the anonymous namespace because the -pawcc mode applies it
 * too.
 */
#include "paw.h"

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "pagefile/zone_attributes.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_pass.h"

namespace {

std::vector<std::u16string> rewritePawZone(const std::u16string& zoneLine, const QORImage& page,
                                           Notices& notices) {
  const std::u16string marked = markPaws(getAttribute(zoneLine, kContents));
  const ZoneRect rect = readZoneRect(zoneLine);
  if (leaveZoneAtPageEdge(page, rect, notices)) return {zoneLine};
  // std::nullopt hands over no ready cuts, so they are sought in the image; contents and woffsets
  // both come from `marked`, so they describe the same sequence of PAWs.
  return {cutTextLine(page, rect, marked, std::nullopt,
                      {{std::u16string(kWoffsets.name), wordBoundaryList(marked)}})};
}

}  // namespace

bool leaveZoneAtPageEdge(const QORImage& page, const ZoneRect& rect, Notices& notices) {
  if (!reachesPageEdge(page, rect)) return false;
  notices.add("warning: " + describeZone(rect) + " reaches the edge of the page image (" +
              formatInt(page.head.width) + " x " + formatInt(page.head.height) +
              "); copied unchanged");
  return true;
}

void runPaw(const std::u16string& imagePath, const std::u16string& inputPath,
            const std::u16string& outputPath, Notices& notices) {
  rewriteTextLineZones(loadRequiredPageAsIs(imagePath), inputPath, outputPath,
                       [&notices](const std::u16string& zoneLine, const QORImage& page) {
                         return rewritePawZone(zoneLine, page, notices);
                       });
}
