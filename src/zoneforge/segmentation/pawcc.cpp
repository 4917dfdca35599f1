/*
 * Rewrites the text-line zones of a page with cuts found by matching their PAWs to the ink inside
 * the outline. The marked text is made once per zone and yields the PAW list, the word ends and
 * "woffsets", which keeps the three consistent.
 */
#include "pawcc.h"

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "pagefile/cut_scores.h"
#include "pagefile/zone_attributes.h"
#include "segmentation/cc_zone.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/outline_ink.h"
#include "segmentation/paw.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_pass.h"

namespace {

std::vector<std::u16string> rewritePawCcZone(const std::u16string& zoneLine,
                                             const QORImage& page, double threshold,
                                             Notices& notices) {
  const std::u16string marked = markPaws(getAttribute(zoneLine, kContents));
  const ZoneRect rect = readZoneRect(zoneLine);
  // Returning before the geometry is read means a zone at the page edge adds no notice about its
  // outline.
  if (leaveZoneAtPageEdge(page, rect, notices)) return {zoneLine};
  const std::vector<std::u16string> paws = splitAtSpaces(caretsToSpaces(marked));
  // A boundary is numbered by the PAW before it: four PAWs give 0, 1, 2, and a single PAW or none
  // gives an empty list.
  std::vector<int> boundaries;
  for (int k = 0; k + 1 < static_cast<int>(paws.size()); ++k) boundaries.push_back(k);
  const ZoneGeometry geometry =
      readZoneGeometry(zoneLine, page.head.width, page.head.height, &notices.lines);
  const CcZoneCuts cut =
      cutZoneByInkInOutline(page, rect, geometry, paws, boundaries, wordEndsOf(marked));
  // The threshold affects just this report; the cuts and scores written below do not depend on it.
  reportCcZone(rect, cut, threshold, notices);
  std::u16string line = cutTextLine(page, rect, marked, cut.cuts,
                      {{std::u16string(kWoffsets.name), wordBoundaryList(marked)},
                       {std::u16string(kAlignscoreExact.name), formatScore(cut.score)},
                       {std::u16string(kCutscores.name), formatCutScores(cut.cuts, cut.cutScores)}});
  // cutTextLine is not given zoneLine, so the outline has to be carried over from it here.
  copyZoneGeometry(line, zoneLine);
  return {line};
}

}  // namespace

void runPawCc(const std::u16string& imagePath, const std::u16string& inputPath,
              const std::u16string& outputPath, Notices& notices, double threshold) {
  rewriteTextLineZones(loadRequiredPageAsIs(imagePath), inputPath, outputPath,
                       [threshold, &notices](const std::u16string& zoneLine,
                                             const QORImage& page) {
                         return rewritePawCcZone(zoneLine, page, threshold, notices);
                       });
}
