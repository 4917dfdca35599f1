#include "QORTIFFStrips.h"

#include <algorithm>
#include <cinttypes>

#include <tiffio.h>

namespace {

// kUncheckedPageBytes is the page size up to which schemes without a limit of their own are
// not checked; kOtherExpansion bounds them beyond it.
constexpr int64_t kUncheckedPageBytes = int64_t{64} << 20;
constexpr int64_t kOtherExpansion = 1024;

// Strile is one strip or tile as a reader asks for it.
struct Strile {
  uint32_t index;
  int64_t decodedBytes;  // what the reader asks of it
  int64_t rowBytes;      // one decoded row of it
};

// fixedExpansion returns the decoded bytes per stored byte of `compression`, or 0 for a scheme
// without a limit of its own. Fax schemes are bounded by rows in canGive.
int64_t fixedExpansion(uint16_t compression) {
  switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 128;
    case COMPRESSION_LZW: return 4096;
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE: return 2048;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: return kQORFaxExpansion;
    default: return 0;
  }
}

bool isFax(uint16_t compression) {
  return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW ||
         compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
}

// ceilDiv divides positive `a` by positive `b`, rounding up, without overflow.
int64_t ceilDiv(int64_t a, int64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

// canGive tells whether `stored` bytes of `compression` can decode to the strile's bytes.
// Comparisons are made by division, so no product can overflow.
bool canGive(uint16_t compression, int64_t stored, const Strile& strile, bool checkOthers) {
  if (strile.decodedBytes <= 0) return true;
  int64_t expansion = fixedExpansion(compression);
  if (expansion == 0) {
    if (!checkOthers) return true;
    expansion = kOtherExpansion;
  }
  if (ceilDiv(strile.decodedBytes, expansion) > stored) return false;
  if (isFax(compression) && strile.rowBytes > 0 &&
      ceilDiv(ceilDiv(strile.decodedBytes, strile.rowBytes), 8) > stored)
    return false;
  return true;
}

// forEachStrile calls `visit` with each strip or tile `read` decodes, in order, until `visit`
// returns false. Strips ask for their rows (the last one of a plane may be short), Direct
// strips no more than the page buffer has left; tiles ask to be whole, Direct ones only those
// of the first plane. Nothing is stored per strile: a hostile page may claim millions.
template <typename Visit>
void forEachStrile(TIFF* tiff, QORTIFFRead read, int64_t pageBytes, Visit visit) {
  if (TIFFIsTiled(tiff)) {
    uint16_t planarConfig = PLANARCONFIG_CONTIG;
    uint16_t samplesPerPixel = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planarConfig);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    uint32_t count = TIFFNumberOfTiles(tiff);
    if (read == QORTIFFRead::Direct && planarConfig == PLANARCONFIG_SEPARATE && samplesPerPixel > 1)
      count /= samplesPerPixel;
    const int64_t bytes = static_cast<int64_t>(TIFFTileSize64(tiff));
    const int64_t rowBytes = static_cast<int64_t>(TIFFTileRowSize64(tiff));
    for (uint32_t i = 0; i < count; ++i)
      if (!visit(Strile{i, bytes, rowBytes})) return;
    return;
  }
  uint32_t height = 0;
  uint32_t rowsPerStrip = 0;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  rowsPerStrip = std::max<uint32_t>(1, std::min(rowsPerStrip, height));
  const uint32_t perPlane = std::max<uint32_t>(1, (height + rowsPerStrip - 1) / rowsPerStrip);
  const uint32_t count = TIFFNumberOfStrips(tiff);
  const int64_t rowBytes = static_cast<int64_t>(TIFFScanlineSize64(tiff));
  int64_t left = pageBytes;
  for (uint32_t i = 0; i < count; ++i) {
    if (read == QORTIFFRead::Direct && left <= 0) return;
    const uint32_t firstRow = (i % perPlane) * rowsPerStrip;
    const uint32_t rows = std::min(rowsPerStrip, height - std::min(firstRow, height));
    int64_t bytes = static_cast<int64_t>(TIFFVStripSize64(tiff, rows));
    if (read == QORTIFFRead::Direct) {
      bytes = std::min(bytes, left);
      left -= bytes;
    }
    if (!visit(Strile{i, bytes, rowBytes})) return;
  }
}

}  // namespace

bool qorTIFFFileHoldsPage(TIFF* tiff, QORTIFFRead read, int64_t pageBytes) {
  const TIFFSizeProc sizeOf = TIFFGetSizeProc(tiff);
  if (sizeOf == nullptr) return true;  // a handle that cannot tell its size is not checked
  const uint64_t fileBytes = sizeOf(TIFFClientdata(tiff));
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  int64_t asked = 0;
  forEachStrile(tiff, read, pageBytes, [&](const Strile& s) {
    asked += s.decodedBytes;
    return asked <= kUncheckedPageBytes;
  });
  const bool checkOthers = asked > kUncheckedPageBytes;

  bool holds = true;
  forEachStrile(tiff, read, pageBytes, [&](const Strile& s) {
    const uint64_t offset = TIFFGetStrileOffset(tiff, s.index);
    const uint64_t held = offset < fileBytes ? fileBytes - offset : 0;
    // An uncompressed strip is read from its offset whatever its byte count says.
    const uint64_t stored = compression == COMPRESSION_NONE
                                ? held
                                : std::min<uint64_t>(TIFFGetStrileByteCount(tiff, s.index), held);
    const int64_t storedBytes = static_cast<int64_t>(std::min<uint64_t>(stored, INT64_MAX));
    if (canGive(compression, storedBytes, s, checkOthers)) return true;
    TIFFErrorExt(TIFFClientdata(tiff), "QORTIFFImage",
                 "%s %" PRIu32 " needs %" PRId64 " decoded bytes; the %" PRId64
                 " bytes the file holds for it cannot give them",
                 TIFFIsTiled(tiff) ? "Tile" : "Strip", s.index, s.decodedBytes, storedBytes);
    holds = false;
    return false;
  });
  return holds;
}
