#pragma once
// TIFF pages read and written through libtiff.

#include <cstdint>
#include <string>

#include "QORImage.h"

// TIFF is libtiff's handle; <tiffio.h> stays out of the library's headers.
typedef struct tiff TIFF;

// QORTIFFImage reads one page of a TIFF file into a QORImage and writes a QORImage as one
// directory of a TIFF file. libtiff's own error and warning handlers stay installed, so
// libtiff reports what it finds wrong on standard error before these operations fail.
//
// Pages read as:
//   1. photometric 0 (white is zero) or 1, 1 or 8 bits per pixel: a 1- or 8-bit image;
//      photometric 0 has every byte complemented so that 0 is black.
//   2. photometric 0-2, 24, 32 or 48 bits per pixel: 24-bit red, green, blue through
//      libtiff's RGBA reader (tiles, planes and 16-bit samples included).
//   3. photometric 3 (palette): 24-bit; 8-bit indices are looked up in the colour map, each
//      16-bit entry scaled by x 255 / 65535; indices of other widths (or with extra samples) go
//      through the RGBA reader, which takes the high byte of each entry.
//   4. any other photometric value: an image without buffer.
// Strips and tiles are both read, straight into the page's one buffer. A page whose decoded
// size is beyond the reader's limit (1 GiB for the pixels, or for the RGBA raster) is refused
// with code 13, and a page whose strips or tiles the file cannot hold (qorTIFFFileHoldsPage
// in QORTIFFStrips.h) with code 4, the read error, both before anything is allocated. The
// buffer's memory is mapped part by part as the decoder fills it.
class QORTIFFImage {
 public:
  // qorLoadImageAtPage opens `path` and reads page `page` (1 = first). A file that libtiff
  // cannot open gives an empty image (libtiff prints why). Page 0 or below raises code 15.
  static QORImage qorLoadImageAtPage(const std::string& path, int page);

  // qorLoadImage reads page `page` (1 = first) of the open `tiff`, stepping through the
  // directories from the current one. Raises QORException: 15 for a page below 1 or beyond
  // the last directory, 12 for a missing required field, 3 for an unsupported depth, 1 for a
  // palette page without colour map, 4 when a strip, tile or the RGBA reader fails, 13 when
  // the page is too large.
  static QORImage qorLoadImage(TIFF* tiff, int page);

  // qorSaveImage writes `image` as the current directory of the open `tiff`, all rows in one
  // strip, with `compression` (a libtiff COMPRESSION value) and photometric 1 (2 for 24 bits).
  // Returns TIFFWriteEncodedStrip's result (-1 on failure). Raises code 8 for a compression
  // the depth does not allow (1 bit: LZW, JPEG, PackBits, Deflate; 8 and 24 bits: the CCITT
  // schemes) and code 5 when the image has no buffer. The strip is encoded from the image's
  // own buffer, which is left unchanged (a predictor already set on `tiff` gets a copy).
  static int qorSaveImage(TIFF* tiff, const QORImage& image, int compression);
};

// qorLoadTIFFFile reads page 1 of the TIFF file `path` into `image` (its header fields and
// buffer; `channels` keeps the value `image` had). Returns true when the image holds a
// buffer afterwards. Raises what qorLoadImage raises.
bool qorLoadTIFFFile(const std::string& path, QORImage& image);

// qorSaveTIFFFile writes `image` to `path` as a single-page TIFF: CCITT Group 4 for a 1-bit
// image, PackBits for every other depth. Returns true when the strip and the directory were
// written. Raises code 1 "Could not open for writing" (without file and line) when the file
// cannot be created.
bool qorSaveTIFFFile(const std::string& path, const QORImage& image);
