#pragma once
// The -solopaw mode: PAW segmentation of the text-line zones of a page, without word boundaries.

#include <string>
#include "pagefile/notices.h"


// runSolopaw rewrites every text-line zone of `inputPath` into `outputPath` with "offsets" (one
// cut per PAW boundary found in the zone image, ascending) and "contents" (the PAWs separated
// by single spaces); no "woffsets", and the zone's id, status and other attributes are not kept.
// Zones touching the page edges are segmented like any other.
//   1. A page image that cannot be read, and a zone not wholly inside the page, throw
//      std::runtime_error; the output is then incomplete and must not be used.
// Nothing is added to `notices`: the mode has no messages of its own.
void runSolopaw(const std::u16string& imagePath, const std::u16string& inputPath,
                const std::u16string& outputPath, Notices& notices);
