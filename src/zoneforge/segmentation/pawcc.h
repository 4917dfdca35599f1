#pragma once
// The -pawcc mode: PAW and word segmentation of the text-line zones of a page, with the cuts
// placed by aligning the PAWs with the zone's ink groups.

#include <string>

#include "pagefile/notices.h"

// runPawCc rewrites every text-line zone of `inputPath` into `outputPath` as runPaw does
// ("offsets", "contents", "woffsets", the same bounds rule), with the cuts from cutZoneByInk
// and one more attribute, "alignscore" (two decimals), after "woffsets". It adds to `notices`,
// in zone order, the bounds warning of runPaw, the fallback lines and the lines of the zones
// whose score lies below `threshold` (reportCcZone).
//   1. A page image that cannot be read, and a zone with a negative col, row, width or height,
//      throw std::runtime_error; the output is then incomplete and must not be used.
void runPawCc(const std::u16string& imagePath, const std::u16string& inputPath,
              const std::u16string& outputPath, Notices& notices, double threshold);
