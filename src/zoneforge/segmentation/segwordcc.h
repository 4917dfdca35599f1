#pragma once
// The -segwordcc mode: word segmentation of the text-line zones of a page, with the cuts placed
// by aligning the words' PAWs with the zone's ink groups.

#include <string>

#include "pagefile/notices.h"

// runSegWordCc rewrites every text-line zone of `inputPath` into `outputPath` as runSegWord
// does ("offsets", "contents", "status"), with one more attribute, "alignscore" (two
// decimals), after "status". The words are those of runSegWord (spaces normalised, a caret
// counts as a gap); each word is divided into PAWs by markPaws, all PAWs of the line are
// aligned with its ink groups (cutZoneByInk) and the cuts after each word's last PAW are kept.
// It adds the fallback and low-score lines to `notices` (reportCcZone), in zone order.
//   1. A page image that cannot be read, and a zone not wholly inside the page, throw
//      std::runtime_error; the output is then incomplete and must not be used.
void runSegWordCc(const std::u16string& imagePath, const std::u16string& inputPath,
                  const std::u16string& outputPath, Notices& notices, double threshold);
