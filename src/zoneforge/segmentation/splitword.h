#pragma once
// The -splitword mode: text-line zones split at their cuts into one zone per token, optionally
// numbered in reading order.

#include <string>
#include <vector>
#include "pagefile/notices.h"


class QORImage;

// ReadingOrder is the numbering of the split zones: none (they keep id "None"), right to left
// or left to right within a line, lines from top to bottom.
enum class ReadingOrder : int {
  None = 0,
  RightToLeft = 1,  // "-readorderRL"
  LeftToRight = 2,  // "-readorderLR"
};

// readingOrderFromArgument gives RightToLeft for exactly "-readorderRL", LeftToRight for
// exactly "-readorderLR" and None for anything else.
ReadingOrder readingOrderFromArgument(const std::u16string& argument);

// splitZoneAtCuts returns the zone lines that replace one text-line zone, from the rightmost
// token to the leftmost. The cuts are the zone's "offsets" plus 0 and width - 1, ascending; token
// g (of "contents" with spaces normalised, Latin text reversed by reverseAsciiTokenOrder) takes
// the g-th segment from the right of the line image (grayZoneImage of the zone), both cut
// columns included, cleared of specks (eraseSpecks) and shrunk to its inkBoundingBox. Each line is the fixed opening, col, row, width, height,
// contents, then offsets="" and the closing piece; with "cutscores" (readCutScores) an
// "alignscore" comes before offsets="": the lower confidence of the segment's two cuts (the
// zone's edges are no cuts and do not count).
//   1. No or an empty "offsets" value: the line alone, unchanged.
//   2. Fewer segments than tokens: only the first tokens are used; more segments than tokens:
//      only the rightmost segments are used.
//   3. A cut outside the line image (below 0 or not below the zone width), and a zone of width
//      or height 0: the line alone, unchanged.
//   4. A zone that does not lie inside the page (a negative value included) throws
//      std::runtime_error (cutZoneImage).
//   5. A zone with an outline (zone_polygon.h) is read only inside it, and each word gets the
//      part of the outline between its cuts as its own "polygon" (addWordOutline). A bad
//      outline or baseline is reported into `notices` (readZoneGeometry) when it is given, and the
//      zone is read as its rectangle.
std::vector<std::u16string> splitZoneAtCuts(const QORImage& page, const std::u16string& zoneLine,
                                            Notices* notices = nullptr);

// runSplitWord loads the page file as a PageDocument, splits its zone lines in row order
// (PageDocument::sortZonesByRow) and saves the result to `outputPath`. With a reading order,
// the zones are numbered 1, 2, ... over the whole page: "id" is set to the number, "status" to
// the status of the source zone (empty when it has none) and "nextZoneID" to the next number on
// every zone but the very last one; each is added when missing. A zone copied unchanged is
// numbered too. A page image that cannot be read throws std::runtime_error naming it before
// the output is created.
// Only bad outlines and baselines are added to `notices`.
void runSplitWord(const std::u16string& imagePath, const std::u16string& inputPath,
                  const std::u16string& outputPath, Notices& notices, ReadingOrder order);
