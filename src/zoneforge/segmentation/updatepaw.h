#pragma once
// The -updatepaw mode: brings PAW-segmented text-line zones up to date after their transcription
// was edited.

#include <string>
#include "pagefile/notices.h"


// runUpdatePaw rewrites every text-line zone of `inputPath` into `outputPath` as runSolopaw
// does, except that a zone whose " offsets" value holds any text keeps its own cut positions,
// sorted ascending (read as blank-separated numbers after commas become blanks: reading stops
// at the first token that is not a number, -1 is skipped; neither compared with the zone width
// nor de-duplicated). "contents" is rebuilt from the transcription in every case.
//   1. A page image that cannot be read, and a zone not wholly inside the page (also one that
//      keeps its cuts), throw std::runtime_error; the output is then incomplete.
// Nothing is added to `notices`: the mode has no messages of its own.
void runUpdatePaw(const std::u16string& imagePath, const std::u16string& inputPath,
                  const std::u16string& outputPath, Notices& notices);
