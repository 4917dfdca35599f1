/*
 * Rewrites a page's text-line zones one at a time, with cuts only between words. The transcription
 * is divided into words and then PAWs, which are aligned with the zone's ink. The resulting cuts
 * and score go both into the report and into the new line. The pass loads the page once, and the
 * threshold and notices reach each zone through the lambda.
 */
#include "segwordcc.h"

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "pagefile/cut_scores.h"
#include "pagefile/zone_attributes.h"
#include "segmentation/cc_zone.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/outline_ink.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_pass.h"

namespace {

std::vector<std::u16string> rewriteSegWordCcZone(const std::u16string& zoneLine,
                                                 const QORImage& page, double threshold,
                                                 Notices& notices) {
  const std::u16string words = normalizeSpaces(getAttribute(zoneLine, kContents));
  const ZoneRect rect = readZoneRect(zoneLine);
  std::vector<std::u16string> paws;
  std::vector<int> boundaries;
  for (const std::u16string& word : splitAtSpaces(caretsToSpaces(words))) {
    // markPaws may insert spaces as well as carets, as between Arabic and Latin characters; both
    // split pieces here, yet the word still gets a single boundary.
    std::vector<std::u16string> pieces = splitAtSpaces(caretsToSpaces(markPaws(word)));
    if (pieces.empty()) pieces.push_back(word);  // a word of no PAW still takes its place
    paws.insert(paws.end(), pieces.begin(), pieces.end());
    // Index of the word's last PAW: words of 2, 1 and 3 PAWs give 1, 2, 5.
    boundaries.push_back(static_cast<int>(paws.size()) - 1);
  }
  // No cut follows the last word, so 1, 2, 5 becomes 1, 2. Blank contents leave the list empty,
  // where pop_back would be undefined.
  if (!boundaries.empty()) boundaries.pop_back();
  const ZoneGeometry geometry =
      readZoneGeometry(zoneLine, page.head.width, page.head.height, &notices.lines);
  const CcZoneCuts cut =
      cutZoneByInkInOutline(page, rect, geometry, paws, boundaries, boundaries);
  reportCcZone(rect, cut, threshold, notices);
  std::u16string line = cutTextLine(page, rect, words, cut.cuts,
                      {{std::u16string(kStatus.name), getAttribute(zoneLine, kStatus)},
                       {std::u16string(kAlignscoreExact.name), formatScore(cut.score)},
                       {std::u16string(kCutscores.name), formatCutScores(cut.cuts, cut.cutScores)}});
  copyZoneGeometry(line, zoneLine);
  return {line};
}

}  // namespace

void runSegWordCc(const std::u16string& imagePath, const std::u16string& inputPath,
                  const std::u16string& outputPath, Notices& notices, double threshold) {
  rewriteTextLineZones(loadRequiredPageAsIs(imagePath), inputPath, outputPath,
                       [threshold, &notices](const std::u16string& zoneLine,
                                             const QORImage& page) {
                         return rewriteSegWordCcZone(zoneLine, page, threshold, notices);
                       });
}
