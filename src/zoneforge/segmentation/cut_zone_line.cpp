/*
 * Builds the line that replaces a cut text-line zone: cutTextLine checks the rectangle, settles
 * the cuts and sorts them, then composeCutZoneLine writes them out in the order it receives.
 */
#include "cut_zone_line.h"

#include <algorithm>
#include <utility>

#include "pagefile/attributes.h"
#include "segmentation/cut_finder.h"
#include "segmentation/transcription.h"

std::u16string composeCutZoneLine(const ZoneRect& rect, const std::vector<int>& cuts,
                                  std::u16string_view contents,
                                  const std::vector<ZoneAttribute>& extra) {
  std::vector<ZoneAttribute> attributes = {
      {u"col", widen(formatInt(rect.col))},
      {u"row", widen(formatInt(rect.row))},
      {u"width", widen(formatInt(rect.width))},
      {u"height", widen(formatInt(rect.height))},
      {u"offsets", widen(joinInts(cuts))},
      {u"contents", std::u16string(contents)},
  };
  attributes.insert(attributes.end(), extra.begin(), extra.end());
  return composeZoneLine(attributes);
}

std::u16string cutTextLine(const QORImage& page, const ZoneRect& rect,
                           std::u16string_view prepared, std::optional<std::vector<int>> keptCuts,
                           const std::vector<ZoneAttribute>& extra) {
  checkZoneInsidePage(page, rect);
  const std::u16string pieces = caretsToSpaces(prepared);
  // One cut is asked for per space, counted after the carets became spaces, so three pieces ask
  // for two cuts.
  std::vector<int> cuts =
      keptCuts ? std::move(*keptCuts) : findCutColumns(page, rect, countSpaces(pieces));
  // findCutColumns lists the widest gap first, so its cuts may come as 70, 20; they must be
  // written as 20, 70.
  std::sort(cuts.begin(), cuts.end());
  return composeCutZoneLine(rect, cuts, pieces, extra);
}
