/*
 * Splits text-line zones at their stored cuts into one zone per word. runSplitWord sorts the zones
 * by row, and splitZoneAtCuts pairs the words of each with the strips between cuts, starting at
 * the right edge. The pieces are then put in the requested reading order, numbered across the
 * whole page and saved together.
 */
#include "splitword.h"

#include <algorithm>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "pagefile/cut_scores.h"
#include "pagefile/page_document.h"
#include "pagefile/zone_ink.h"
#include "pagefile/zone_attributes.h"
#include "pagefile/zone_line_writer.h"
#include "segmentation/ink_box.h"
#include "segmentation/outline_ink.h"
#include "segmentation/transcription.h"
#include "segmentation/word.h"
#include "segmentation/zone_pass.h"

// Only the two exact spellings select an order; with None the pieces stay right to left and get no
// id, status or link to the next zone.
ReadingOrder readingOrderFromArgument(const std::u16string& argument) {
  if (argument == u"-readorderRL") return ReadingOrder::RightToLeft;
  if (argument == u"-readorderLR") return ReadingOrder::LeftToRight;
  return ReadingOrder::None;
}

std::vector<std::u16string> splitZoneAtCuts(const QORImage& page, const std::u16string& zoneLine,
                                            Notices* notices) {
  const ZoneRect rect = readZoneRect(zoneLine);
  QORImage line = grayZoneImage(page, rect);
  const ZoneGeometry geometry =
      readZoneGeometry(zoneLine, page.head.width, page.head.height,
                       notices ? &notices->lines : nullptr);
  if (geometry.hasPolygon()) maskOutsidePolygon(line, rect, geometry.polygon);
  if (getAttribute(zoneLine, kOffsets).empty() || rect.width == 0 || rect.height == 0) {
    return {zoneLine};
  }
  const std::u16string contents = normalizeSpaces(getAttribute(zoneLine, kContentsAfterBlank));

  std::vector<int> cuts = readIntList(zoneLine, kOffsets);
  // The two zone edges put among the cuts are no cuts: their confidence never counts.
  std::vector<double> scores = readCutScores(zoneLine).value_or(std::vector<double>{});
  const bool scored = !scores.empty();
  // The zone edges join the cuts so that n inner cuts bound n + 1 strips.
  cuts.push_back(0);
  cuts.push_back(rect.width - 1);
  if (scored) {
    scores.push_back(1.0);
    scores.push_back(1.0);
    // Scores are matched to cuts by position, so they must be reordered while `cuts` is still
    // unsorted.
    scores = scoresInCutOrder(cuts, scores);
  }
  std::sort(cuts.begin(), cuts.end());
  // With 0 and width - 1 in the list, this fails exactly when a stored cut lies outside the zone,
  // which would put a strip outside the crop.
  if (cuts.front() < 0 || cuts.back() >= rect.width) return {zoneLine};
  const int cutCount = static_cast<int>(cuts.size());

  const std::u16string tokens = u" " + reverseAsciiTokenOrder(contents + u" ");
  // Three words between single spaces have 4 spaces, matching 2 inner cuts plus 2 edges, and give
  // 3 pieces. When the counts differ, the smaller one limits the pieces; it also ensures that the
  // search for a token's closing space succeeds.
  const int used = std::min(cutCount, countSpaces(tokens));
  std::vector<std::u16string> pieces;
  // Token g lies between the spaces numbered g - 1 and g (space 0 is the one put in front);
  // each token starts after the one before, so the text is read once.
  size_t tokenStart = 1;
  for (int g = 1; g < used; ++g) {
    const size_t tokenEnd = tokens.find(u' ', tokenStart);
    // Token 1 takes the rightmost strip: with cuts 0, 40, 90, 199 the strips are 90..199, 40..90
    // and 0..40. Both ends are included, so neighbours share the cut column.
    const int left = cuts[cutCount - g - 1];
    const int right = cuts[cutCount - g];
    QORImage segment = line.qorSubImage(left, 0, right - left + 1, rect.height);
    // Specks go first, as a stray dot would stretch the box.
    eraseSpecks(segment);
    const QORRectShape box = inkBoundingBox(segment);
    std::vector<ZoneAttribute> attributes = {
        {u"col", widen(formatInt(rect.col + left + box.x))},
        {u"row", widen(formatInt(rect.row + box.y))},
        {u"width", widen(formatInt(box.width))},
        {u"height", widen(formatInt(box.height))},
        {u"contents", tokens.substr(tokenStart, tokenEnd - tokenStart)}};
    if (scored) {
      // A piece is as reliable as its weaker side: scores 0.6 at column 40 and 0.9 at 90 give the
      // strip between them 0.6.
      const double lowest = std::min(scores[cutCount - g - 1], scores[cutCount - g]);
      attributes.push_back({std::u16string(kAlignscoreExact.name), formatConfidence(lowest)});
    }
    pieces.push_back(composeZoneLine(attributes, u"offsets=\"\""));
    addWordOutline(pieces.back(), geometry, rect, left, right);
    tokenStart = tokenEnd + 1;
  }
  return pieces;
}

void runSplitWord(const std::u16string& imagePath, const std::u16string& inputPath,
                  const std::u16string& outputPath, Notices& notices, ReadingOrder order) {
  const QORImage page = loadRequiredPageAsIs(imagePath);
  PageDocument input(inputPath);
  PageDocument output = input;
  output.zoneLines.clear();
  input.sortZonesByRow();

  int counter = 0;
  for (size_t d = 0; d < input.zoneLines.size(); ++d) {
    const std::u16string& source = input.zoneLines[d];
    std::vector<std::u16string> lines = splitZoneAtCuts(page, source, &notices);
    // Pieces arrive right to left, so reversing them gives the leftmost the lowest number.
    if (order == ReadingOrder::LeftToRight) std::reverse(lines.begin(), lines.end());
    const bool lastSource = d + 1 == input.zoneLines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
      ++counter;
      std::u16string& line = lines[i];
      if (order != ReadingOrder::None) {
        setAttribute(line, kId, widen(formatInt(counter)), true);
        setAttribute(line, kStatus, getAttribute(source, kStatus), true);
        // Ids are handed out in output order and never restart per zone, so the following line is
        // counter + 1; the last line of the last zone has no successor.
        if (!(lastSource && i + 1 == lines.size())) {
          setAttribute(line, kNextZoneId, widen(formatInt(counter + 1)), true);
        }
      }
      output.zoneLines.push_back(std::move(line));
    }
  }
  // Saving comes last, so an exception while a zone is split leaves the output file unwritten.
  output.save(outputPath);
}
