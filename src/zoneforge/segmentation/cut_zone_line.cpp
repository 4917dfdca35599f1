#include "cut_zone_line.h"

#include "pagefile/attributes.h"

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
