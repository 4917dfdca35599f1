#include "QORTIFFImage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include <sys/mman.h>
#include <unistd.h>

#include <tiffio.h>

#include "QORException.h"
#include "QORTIFFStrips.h"

namespace {

[[noreturn]] void raise(int code, const char* text, int line) {
  throw QORException(code, text, "..\\src\\QORTIFFImage", line);
}

// kMaxPageBytes bounds the decoded pixels of one page and the RGBA raster: a page that claims
// more is refused before anything is allocated, whatever the size of the file (compressed
// bilevel data may legitimately be thousands of times smaller than the page).
constexpr int64_t kMaxPageBytes = int64_t{1} << 30;

// TiffCloser closes a TIFF handle that this file opened.
struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// kMapStepBytes is the least memory prepareRegion maps in one request.
constexpr int64_t kMapStepBytes = int64_t{1} << 20;

// fitsPage tells whether a buffer of `bytes` bytes is within the reader's limit.
bool fitsPage(int64_t bytes) { return bytes > 0 && bytes <= kMaxPageBytes; }

// allocatePage returns an uninitialised buffer of `bytes` bytes, or null when the size does
// not fit the limit or the allocation fails. Its memory is not touched here: the reader maps
// each part (prepareRegion) just before filling it, so a page that fails early holds little.
std::unique_ptr<uint8_t[]> allocatePage(int64_t bytes) {
  if (!fitsPage(bytes)) return nullptr;
  return QORImage::qorAllocateBuffer(bytes);
}

// prepareRegion readies `bytes` bytes at `begin` for a decoder that is about to fill them:
// cleared when `clear` is set (the fax decoders leave the pad bits of a row as they find them),
// otherwise, for a region of kMapStepBytes or more, mapped in one request instead of one fault
// per memory page (ignored where the system does not offer it).
void prepareRegion(uint8_t* begin, int64_t bytes, bool clear) {
  if (bytes <= 0) return;
  if (clear) {
    std::memset(begin, 0, static_cast<size_t>(bytes));
    return;
  }
#ifdef MADV_POPULATE_WRITE
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (bytes < kMapStepBytes || pageSize <= 0) return;
  const uintptr_t mask = static_cast<uintptr_t>(pageSize) - 1;
  const uintptr_t start = reinterpret_cast<uintptr_t>(begin);
  const uintptr_t first = (start + mask) & ~mask;
  const uintptr_t end = (start + static_cast<uintptr_t>(bytes)) & ~mask;
  if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
}

// readTiledRows fills `rows` (height rows of bytesPerRow bytes) from the tiles of a tiled page
// of `bitsPerPixel` bits per pixel. Returns false when a tile cannot be read or the tile width
// does not start tiles on byte boundaries.
bool readTiledRows(TIFF* tiff, uint8_t* rows, int64_t bytesPerRow, uint32_t width,
                   uint32_t height, int bitsPerPixel) {
  uint32_t tileWidth = 0;
  uint32_t tileLength = 0;
  if (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth) ||
      !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength) || tileWidth == 0 || tileLength == 0)
    return false;
  if ((int64_t{tileWidth} * bitsPerPixel) % 8 != 0) return false;
  const int64_t tileRowBytes = TIFFTileRowSize64(tiff);
  const int64_t tileBytes = TIFFTileSize64(tiff);
  if (tileRowBytes <= 0 || tileBytes <= 0 || tileBytes > kMaxPageBytes) return false;
  std::unique_ptr<uint8_t[]> tile = QORImage::qorAllocateBuffer(tileBytes);
  if (!tile) return false;
  for (uint32_t y = 0; y < height; y += tileLength) {
    // Bytes no tile provides (beyond the last tile of a row of tiles) stay 0.
    prepareRegion(rows + int64_t{y} * bytesPerRow,
                  std::min<int64_t>(tileLength, int64_t{height} - y) * bytesPerRow, true);
    for (uint32_t x = 0; x < width; x += tileWidth) {
      const tmsize_t got = TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, x, y, 0, 0),
                                               tile.get(), static_cast<tmsize_t>(tileBytes));
      if (got < 0) return false;
      const int64_t byteX = int64_t{x} * bitsPerPixel / 8;
      const int64_t copyBytes = std::min(tileRowBytes, bytesPerRow - byteX);
      const int64_t tileRows =
          std::min<int64_t>({int64_t{tileLength}, int64_t{height} - y, got / tileRowBytes});
      for (int64_t r = 0; r < tileRows; ++r)
        std::memcpy(rows + (y + r) * bytesPerRow + byteX, tile.get() + r * tileRowBytes,
                    static_cast<size_t>(copyBytes));
    }
  }
  return true;
}

// readRows fills `rows` (height rows of bytesPerRow bytes) with the decoded data of the page:
// strips are decoded one after another into the space left, never beyond it; tiles are placed
// where they belong. Bytes no strip provides stay 0. Returns false on a read error.
bool readRows(TIFF* tiff, uint8_t* rows, int64_t bytesPerRow, uint32_t width, uint32_t height,
              int bitsPerPixel) {
  if (TIFFIsTiled(tiff)) return readTiledRows(tiff, rows, bytesPerRow, width, height, bitsPerPixel);
  const int64_t total = bytesPerRow * height;
  int64_t filled = 0;
  int64_t mapped = 0;  // the bytes from the start mapped ahead of the decoder
  const uint32_t strips = TIFFNumberOfStrips(tiff);
  const int64_t stripBytes = static_cast<int64_t>(TIFFStripSize64(tiff));
  for (uint32_t strip = 0; strip < strips && filled < total; ++strip) {
    const int64_t next = std::min(stripBytes, total - filled);
    if (bitsPerPixel == 1) {
      // The fax decoders set only the bits of a row's pixels and leave the bits after its
      // last pixel as they found them: a 1-bit strip starts cleared so that those bits read 0.
      prepareRegion(rows + filled, next, true);
    } else if (filled + next > mapped) {
      // Small strips (libtiff cuts a large uncompressed one into strips of about 8 KB) are
      // mapped kMapStepBytes at a time.
      const int64_t upto = std::min(total, std::max(filled + next, mapped + kMapStepBytes));
      prepareRegion(rows + mapped, upto - mapped, false);
      mapped = upto;
    }
    const tmsize_t got =
        TIFFReadEncodedStrip(tiff, strip, rows + filled, static_cast<tmsize_t>(total - filled));
    if (got < 0) return false;
    filled += got;
  }
  std::memset(rows + filled, 0, static_cast<size_t>(total - filled));
  return true;
}

// readRGBA decodes the page through libtiff's RGBA reader into a 24-bit red, green, blue buffer,
// top row first. `outputLine` and `readLine` are the error lines of the caller's path.
std::unique_ptr<uint8_t[]> readRGBA(TIFF* tiff, uint32_t width, uint32_t height, int outputLine,
                                    int readLine) {
  const int64_t pixels = int64_t{width} * height;
  if (!fitsPage(pixels * 3))
    raise(13, "<QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image",
          outputLine);
  if (!fitsPage(pixels * 4))
    raise(13, "<QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image",
          155);
  if (!qorTIFFFileHoldsPage(tiff, QORTIFFRead::Whole, pixels * 4))
    raise(4, "<QORTIFFImage::qorLoadImage()> Read error on input strip", readLine);
  std::unique_ptr<uint8_t[]> rgb = allocatePage(pixels * 3);
  if (!rgb)
    raise(13, "<QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image",
          outputLine);
  std::unique_ptr<uint8_t[]> rasterBytes = allocatePage(pixels * 4);
  if (!rasterBytes)
    raise(13, "<QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image",
          155);
  auto* raster = reinterpret_cast<uint32_t*>(rasterBytes.get());
  std::memset(raster, 0, static_cast<size_t>(pixels * 4));
  if (!TIFFReadRGBAImage(tiff, width, height, raster, 1))
    raise(4, "<QORTIFFImage::qorLoadImage()> Read error on input strip", readLine);
  // The raster's first row is the bottom row of the page.
  prepareRegion(rgb.get(), pixels * 3, false);
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t* in = raster + int64_t{height - 1 - y} * width;
    uint8_t* out = rgb.get() + int64_t{y} * width * 3;
    for (uint32_t x = 0; x < width; ++x) {
      out[3 * x] = static_cast<uint8_t>(TIFFGetR(in[x]));
      out[3 * x + 1] = static_cast<uint8_t>(TIFFGetG(in[x]));
      out[3 * x + 2] = static_cast<uint8_t>(TIFFGetB(in[x]));
    }
  }
  return rgb;
}

// readResolution fills the resolution fields of `head`:
//   1. an absent XRESOLUTION or YRESOLUTION gives 200; a present 0 stays 0;
//   2. no unit or unit 1 gives resolutionInInches 0, unit 2 (inch) gives 1;
//   3. unit 3 (centimetre) gives 1 and each resolution becomes trunc(resolution x 2.54);
//   4. any other unit counts as no unit.
void readResolution(TIFF* tiff, QORImageHead& head) {
  float x = 0.0f;
  float y = 0.0f;
  head.xResolution = TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) ? x : 200.0f;
  head.yResolution = TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) ? y : 200.0f;
  uint16_t unit = 0;
  if (!TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit)) unit = RESUNIT_NONE;
  head.resolutionInInches = (unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER) ? 1 : 0;
  if (unit == RESUNIT_CENTIMETER) {
    head.xResolution = static_cast<float>(std::trunc(double{head.xResolution} * 2.54));
    head.yResolution = static_cast<float>(std::trunc(double{head.yResolution} * 2.54));
  }
}

// isRefusedCompression tells whether `compression` may not be written at `bitsPerPixel`.
bool isRefusedCompression(int bitsPerPixel, int compression) {
  if (bitsPerPixel == 1)
    return compression == COMPRESSION_LZW || compression == COMPRESSION_OJPEG ||
           compression == COMPRESSION_JPEG || compression == COMPRESSION_PACKBITS ||
           compression == COMPRESSION_DEFLATE;
  if (bitsPerPixel == 8 || bitsPerPixel == 24)
    return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX3 ||
           compression == COMPRESSION_CCITTFAX4;
  return false;
}

}  // namespace

QORImage QORTIFFImage::qorLoadImageAtPage(const std::string& path, int page) {
  if (page < 1)
    raise(15, "<QORTIFFImage::qorLoadImageAtPage()> Page number can't be 0 (zero).", 303);
  // A file libtiff cannot open gives an empty image; libtiff has already said why.
  TiffHandle tiff(TIFFOpen(path.c_str(), "r"));
  if (!tiff) return QORImage();
  return qorLoadImage(tiff.get(), page);
}

QORImage QORTIFFImage::qorLoadImage(TIFF* tiff, int page) {
  if (page < 1) raise(15, "<QORTIFFImage::qorLoadImage()> Page number can't be 0 (zero).", 26);
  for (int i = 1; i < page; ++i)
    if (!TIFFReadDirectory(tiff)) raise(15, "<QORTIFFImage::qorLoadImage()> Invalid page number", 40);

  QORImage image;
  QORImageHead& head = image.head;
  readResolution(tiff, head);

  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bitsPerSample = 1;
  uint16_t planarConfig = 0;
  uint16_t samplesPerPixel = 1;
  uint16_t photometric = 0;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width))
    raise(12, "<QORTIFFImage::qorLoadImage()> Image does not define its width", 97);
  if (!TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height))
    raise(12, "<QORTIFFImage::qorLoadImage()> Image does not define its height", 101);
  if (!TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bitsPerSample)) bitsPerSample = 1;
  if (!TIFFGetField(tiff, TIFFTAG_PLANARCONFIG, &planarConfig))
    raise(12, "<QORTIFFImage::qorLoadImage()> Either undefined or unsupported TIFFTAG_PLANARCONFIG", 109);
  if (!TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel)) samplesPerPixel = 1;
  if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
    raise(12, "<QORTIFFImage::qorLoadImage()> Image has an undefined photometric interpretation", 123);

  // Sizes are checked in 64 bits against the page limit before any allocation; widths and
  // heights beyond int32 can never fit it.
  const int64_t pixels = int64_t{width} * height;
  if (width > INT32_MAX || height > INT32_MAX)
    raise(13, "<QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image", 148);
  std::unique_ptr<uint8_t[]> buffer;
  int bitsPerPixel = 0;
  int64_t bytesPerRow = 0;

  if (photometric <= PHOTOMETRIC_RGB) {
    bitsPerPixel = int{samplesPerPixel} * bitsPerSample;
    if (bitsPerPixel == 1 || bitsPerPixel == 8) {
      bytesPerRow = (int64_t{width} * bitsPerPixel + 7) / 8;
      if (!fitsPage(bytesPerRow * height))
        raise(13, "<QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image", 148);
      if (!qorTIFFFileHoldsPage(tiff, QORTIFFRead::Direct, bytesPerRow * height))
        raise(4, "<QORTIFFImage::qorLoadImage()> Read error on input strip", 187);
      buffer = allocatePage(bytesPerRow * height);
      if (!buffer)
        raise(13, "<QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image", 148);
      if (!readRows(tiff, buffer.get(), bytesPerRow, width, height, bitsPerPixel))
        raise(4, "<QORTIFFImage::qorLoadImage()> Read error on input strip", 187);
      head.imageKind = bitsPerPixel == 1 ? QORImageKind::Binary : QORImageKind::Gray;
      if (photometric == PHOTOMETRIC_MINISWHITE) {
        uint8_t* bytes = buffer.get();
        const int64_t total = bytesPerRow * height;
        for (int64_t i = 0; i < total; ++i) bytes[i] = static_cast<uint8_t>(~bytes[i]);
      }
    } else if (bitsPerPixel == 24 || bitsPerPixel == 32 || bitsPerPixel == 48) {
      buffer = readRGBA(tiff, width, height, 148, 187);
      bitsPerPixel = 24;
      bytesPerRow = int64_t{width} * 3;
      head.imageKind = QORImageKind::Colour;
    } else {
      raise(3, "<QORTIFFImage::qorLoadImage()> Unsupported tiff type", 145);
    }
  } else if (photometric == PHOTOMETRIC_PALETTE) {
    if (bitsPerSample != 8 || samplesPerPixel != 1) {
      // Indices of another width, or extra samples beside them, are left to the RGBA reader,
      // which knows their layout; it scales a map entry to its high byte, which can differ
      // from x 255 / 65535 by one.
      buffer = readRGBA(tiff, width, height, 227, 243);
    } else {
      if (!fitsPage(pixels))
        raise(13, "<QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the palette_raw_data image", 223);
      if (!fitsPage(pixels * 3))
        raise(13, "<QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image", 227);
      uint16_t* red = nullptr;
      uint16_t* green = nullptr;
      uint16_t* blue = nullptr;
      if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
        raise(1, "<QORTIFFImage::qorLoadImage()> Cannot find color map information", 232);
      if (!qorTIFFFileHoldsPage(tiff, QORTIFFRead::Direct, pixels))
        raise(4, "<QORTIFFImage::qorLoadImage()> Read error on input strip", 243);
      std::unique_ptr<uint8_t[]> indices = allocatePage(pixels);
      if (!indices)
        raise(13, "<QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the palette_raw_data image", 223);
      buffer = allocatePage(pixels * 3);
      if (!buffer)
        raise(13, "<QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image", 227);
      if (!readRows(tiff, indices.get(), width, width, height, 8))
        raise(4, "<QORTIFFImage::qorLoadImage()> Read error on input strip", 243);
      // The map has 256 entries for 8-bit indices, so every index is in range.
      uint8_t map[3][256];
      for (int i = 0; i < 256; ++i) {
        map[0][i] = static_cast<uint8_t>(uint32_t{red[i]} * 255 / 65535);
        map[1][i] = static_cast<uint8_t>(uint32_t{green[i]} * 255 / 65535);
        map[2][i] = static_cast<uint8_t>(uint32_t{blue[i]} * 255 / 65535);
      }
      const uint8_t* in = indices.get();
      uint8_t* out = buffer.get();
      prepareRegion(out, pixels * 3, false);
      for (int64_t i = 0; i < pixels; ++i) {
        out[3 * i] = map[0][in[i]];
        out[3 * i + 1] = map[1][in[i]];
        out[3 * i + 2] = map[2][in[i]];
      }
    }
    bitsPerPixel = 24;
    bytesPerRow = int64_t{width} * 3;
    head.imageKind = QORImageKind::Colour;
  } else {
    // Other photometric interpretations (CMYK, YCbCr, CIE Lab, LogLuv, ...) give no image.
    return image;
  }

  head.bitsPerPixel = bitsPerPixel;
  head.width = static_cast<int32_t>(width);
  head.height = static_cast<int32_t>(height);
  head.bytesPerRow = static_cast<int32_t>(bytesPerRow);
  image.qorSetImageData(std::move(buffer));
  return image;
}

int QORTIFFImage::qorSaveImage(TIFF* tiff, const QORImage& image, int compression) {
  const QORImageHead& head = image.head;
  if (isRefusedCompression(head.bitsPerPixel, compression)) {
    if (head.bitsPerPixel == 1)
      raise(8, "<QORTIFFImage::qorSaveImage()> Requested compression type not supported for binary tiff images", 384);
    raise(8, "<QORTIFFImage::qorSaveImage()> Requested compression type not supported for grayscale and color tiff images", 390);
  }
  // An image without buffer raises code 5 here.
  if (!image.qorHasImageData()) (void)image.qorGetSafeImageData();

  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(head.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(head.height));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(head.bitsPerPixel));
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, static_cast<uint16_t>(compression));
  if (head.bitsPerPixel == 24) {
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, static_cast<uint16_t>(PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(3));
  } else {
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, static_cast<uint16_t>(PHOTOMETRIC_MINISBLACK));
  }
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, static_cast<uint16_t>(PLANARCONFIG_CONTIG));
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT,
               static_cast<uint16_t>(head.resolutionInInches == 1 ? RESUNIT_INCH : RESUNIT_NONE));
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, head.xResolution == 0.0f ? 200.0f : head.xResolution);
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, head.yResolution == 0.0f ? 200.0f : head.yResolution);
  // The strip is encoded straight from the image's buffer, without a page-sized copy. libtiff
  // alters the data it is given only to swap the bytes of 16-bit samples or to apply a
  // predictor; the samples written here are bytes or bits, so the buffer is only read unless
  // the caller left a predictor set on `tiff`, in which case the encoder gets a copy.
  const tmsize_t bytes = static_cast<tmsize_t>(image.qorImageBytes());
  uint16_t predictor = PREDICTOR_NONE;
  if (TIFFGetField(tiff, TIFFTAG_PREDICTOR, &predictor) && predictor != PREDICTOR_NONE) {
    std::unique_ptr<uint8_t[]> copy = image.qorGetSafeImageData();
    return static_cast<int>(TIFFWriteEncodedStrip(tiff, 0, copy.get(), bytes));
  }
  return static_cast<int>(
      TIFFWriteEncodedStrip(tiff, 0, const_cast<uint8_t*>(image.qorGetImageData()), bytes));
}

bool qorLoadTIFFFile(const std::string& path, QORImage& image) {
  QORImage page = QORTIFFImage::qorLoadImageAtPage(path, 1);
  // Every header field the reader knows is taken over; channels keeps the value it had.
  const int32_t channels = image.head.channels;
  const uint8_t binaryState = image.head.binaryState;
  image.head = page.head;
  image.head.channels = channels;
  image.head.binaryState = binaryState;
  image.qorSetImageData(std::move(page.data));
  return image.qorHasImageData();
}

bool qorSaveTIFFFile(const std::string& path, const QORImage& image) {
  // An image without buffer raises code 5 before the file is created, so no empty TIFF is
  // left behind.
  if (!image.qorHasImageData()) (void)image.qorGetSafeImageData();
  TiffHandle tiff(TIFFOpen(path.c_str(), "w"));
  if (!tiff) throw QORException(1, "<QORTIFFImage::qorSaveImage()> Could not open for writing");
  const int compression = image.head.bitsPerPixel == 1 ? COMPRESSION_CCITTFAX4 : COMPRESSION_PACKBITS;
  // The directory is written by the flush; a failure there is a failed write too.
  return QORTIFFImage::qorSaveImage(tiff.get(), image, compression) >= 0 &&
         TIFFFlush(tiff.get()) == 1;
}
