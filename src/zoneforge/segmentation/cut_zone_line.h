#pragma once
// The zone line written by the modes that cut a text line into pieces.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pagefile/zone_line_writer.h"
#include "segmentation/zone_pass.h"

class QORImage;

// composeCutZoneLine gives the composed zone line of a cut text line: the fixed opening, then
// "col", "row", "width" and "height" in decimal, "offsets" (the cuts joined by commas, in the
// order given) and "contents", then the `extra` attributes in order, then the closing piece.
std::u16string composeCutZoneLine(const ZoneRect& rect, const std::vector<int>& cuts,
                                  std::u16string_view contents,
                                  const std::vector<ZoneAttribute>& extra = {});

// cutTextLine gives the line that replaces a text-line zone cut into the pieces of `prepared`
// (its separators, carets and spaces alike, mark the piece boundaries): "contents" is
// caretsToSpaces of it, and "offsets" holds `keptCuts` when given, else findCutColumns of the
// zone for one cut per separator, in ascending order either way (composeCutZoneLine).
//   1. The rectangle must pass checkZoneInsidePage, also when the cuts are kept; otherwise
//      std::runtime_error.
std::u16string cutTextLine(const QORImage& page, const ZoneRect& rect,
                           std::u16string_view prepared,
                           std::optional<std::vector<int>> keptCuts = std::nullopt,
                           const std::vector<ZoneAttribute>& extra = {});
