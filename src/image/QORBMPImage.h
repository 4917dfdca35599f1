#pragma once
// QORBMPImage: uncompressed Windows bitmap files of 1, 8 and 24 bits.

#include "QORIOStream.h"
#include "QORImage.h"

// QORBMPImage reads and writes BMP files through a QORIOStream. Files are written with the
// 40-byte header, a gray palette (2 entries for 1-bit, 256 for 8-bit), rows bottom first and
// padded with zero bytes to a multiple of 4.
class QORBMPImage {
 public:
  // qorLoadImage reads one BMP from `stream` positioned at its start. The palette is skipped,
  // not applied: pixel values are taken as stored. Depths other than 1, 4, 8 and 24 give an
  // image without buffer; 4 bits raise 8; a short or inconsistent file raises 4 (for 24 bits
  // with the line and text of the first missing byte of a pixel: blue, green or red), a size
  // beyond the buffer bound raises 13. Nothing is allocated before the file is known to hold
  // the rows.
  static QORImage qorLoadImage(QORIOStream& stream);
  // qorSaveImage writes `image` as a BMP; depths other than 1, 8 and 24 write the header only.
  // Returns false when a write of the palette or the rows came up short.
  static bool qorSaveImage(QORIOStream& stream, const QORImage& image);
};

// qorLoadBMPFile reads the BMP file at `path` into `image`; an unopenable file leaves `image`
// without buffer. Returns true when `image` holds a buffer afterwards.
bool qorLoadBMPFile(const std::string& path, QORImage& image);
// qorSaveBMPFile writes `image` to `path`. Returns false, saying nothing, when the file does not
// open, a write comes up short or the file does not close cleanly.
bool qorSaveBMPFile(const std::string& path, const QORImage& image);
