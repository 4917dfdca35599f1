#pragma once
// The -segword mode: word segmentation of the text-line zones of a page.

#include <string>
#include "pagefile/notices.h"


// runSegWord rewrites every text-line zone of `inputPath` into `outputPath` with "offsets" (one
// cut per gap between words found in the zone image, ascending), "contents" (the transcription
// with single spaces and none at its ends; no PAW marking, and a caret counts as a gap) and
// "status" (the zone's own value, empty when it has none). Only U+0020 separates words.
//   1. A page image that cannot be read, and a zone not wholly inside the page, throw
//      std::runtime_error; the output is then incomplete and must not be used.
// Nothing is added to `notices`: the mode has no messages of its own.
void runSegWord(const std::u16string& imagePath, const std::u16string& inputPath,
                const std::u16string& outputPath, Notices& notices);
