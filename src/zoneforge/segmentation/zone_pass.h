#pragma once
// The pass shared by the text-line alignment and geometry modes: stream the page file, hand
// every text-line zone to the mode's function with the page image loaded once, copy every other
// line. The modes load their page with pagefile/page_image.h and read zone rectangles with
// pagefile/zone_rect.h.

#include <functional>
#include <string>
#include <vector>

#include "pagefile/page_image.h"
#include "pagefile/zone_rect.h"

class QORImage;

// ZoneLineFunction gives the lines written in place of one text-line zone `zoneLine` of `page`
// (the page image the pass was given), in order: one for a rewritten zone, several for a zone
// split into pieces, none to drop the zone. Whatever the function reports it adds to the
// mode's own Notices, which it holds.
using ZoneLineFunction =
    std::function<std::vector<std::u16string>(const std::u16string& zoneLine, const QORImage& page)>;

// rewriteTextLineZones reads the input page file line by line and writes the output in UTF-8
// with byte-order mark and CR LF line ends: a text-line zone (isTextLineZone) is replaced by what
// `rewrite` returns for it, every other line is copied. Lines keep their order. Nothing is
// printed.
//   1. An output file that cannot be created throws std::runtime_error naming it, so no run
//      reports success over a missing result.
//   2. An exception from `rewrite` leaves the pass; the output then holds only the lines before
//      that zone.
void rewriteTextLineZones(const QORImage& page, const std::u16string& inputPath,
                          const std::u16string& outputPath, const ZoneLineFunction& rewrite);
