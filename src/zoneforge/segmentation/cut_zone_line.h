#pragma once
// The zone line written by the modes that cut a text line into pieces.

#include <string>
#include <string_view>
#include <vector>

#include "pagefile/zone_line_writer.h"
#include "segmentation/zone_pass.h"

// composeCutZoneLine gives the composed zone line of a cut text line: the fixed opening, then
// "col", "row", "width" and "height" in decimal, "offsets" (the cuts joined by commas, in the
// order given) and "contents", then the `extra` attributes in order, then the closing piece.
std::u16string composeCutZoneLine(const ZoneRect& rect, const std::vector<int>& cuts,
                                  std::u16string_view contents,
                                  const std::vector<ZoneAttribute>& extra = {});
