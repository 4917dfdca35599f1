#pragma once
// Raw P6 portable pixmaps.

#include <string>

#include "QORImage.h"

// qorLoadPPMFile reads a P6 file into a 24-bit image (imageKind Colour). Comment lines are
// skipped only before the size line. It prints "Format is not PPM\n" and returns false for another format,
// a maximum value above 255 or a size that is not positive or that the file cannot hold;
// it returns false silently when the file does not open. Pixel bytes the file does not
// provide are 0.
bool qorLoadPPMFile(const std::string& path, QORImage& image);
// qorSavePPMFile writes `image` as P6, converting it to colour first when it is not 24-bit (a
// conversion error passes to the caller). Returns false when the file does not open, a write
// comes up short or the file does not close cleanly.
bool qorSavePPMFile(const std::string& path, const QORImage& image);
