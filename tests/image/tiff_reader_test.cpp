// Reading TIFF pages: photometric cases, strips, tiles, palettes, resolutions, pages, failures.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QORException.h"
#include "QORTIFFImage.h"
#include "cli_harness.h"
#include "hand_built_tiff.h"
#include "image_fixtures.h"

namespace {

// TiffPage describes one directory to write; `pixels` holds the stored scanlines one after
// another, which writeTiffPages cuts into strips or tiles.
struct TiffPage {
  // Tests fill this struct with positional brace lists, so the field order is part of its use: a
  // field inserted in the middle would shift the values of the cases below.
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bitsPerSample = 8;
  uint16_t samplesPerPixel = 1;
  uint16_t photometric = PHOTOMETRIC_MINISBLACK;
  uint16_t compression = COMPRESSION_NONE;
  uint32_t rowsPerStrip = 0;  // 0: one strip for the whole page
  uint32_t tileSize = 0;      // > 0: square tiles of this size instead of strips
  // A separate flag, because 0 is also a resolution worth writing: with the flag set, 0 goes into
  // the file as a present tag, and without it both tags are left out.
  bool hasResolution = false;
  float xResolution = 0.0f;
  float yResolution = 0.0f;
  uint16_t resolutionUnit = 0;     // 0: no RESOLUTIONUNIT tag
  // Empty means no COLORMAP tag. Otherwise it holds three maps of equal length, each with one
  // entry per possible index: 3 x 256 values for 8-bit pages, 3 x 16 for 4-bit ones.
  std::vector<uint16_t> colormap;  // red, green, blue maps one after another
  std::vector<uint8_t> pixels;
};

// Mode "w" truncates, so a test can reuse one path for case after case. The ASSERT macros need a
// void function and return from this helper only: the failure is recorded, but the calling test
// goes on.
void writeTiffPages(const std::string& path, const std::vector<TiffPage>& pages) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  for (const TiffPage& page : pages) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, page.bitsPerSample);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, page.samplesPerPixel);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, page.photometric);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, page.compression);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (page.samplesPerPixel == 4) {
      const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
      TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    if (page.hasResolution) {
      TIFFSetField(tiff, TIFFTAG_XRESOLUTION, page.xResolution);
      TIFFSetField(tiff, TIFFTAG_YRESOLUTION, page.yResolution);
    }
    if (page.resolutionUnit != 0) TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, page.resolutionUnit);
    if (!page.colormap.empty()) {
      // libtiff takes three pointers and no length, and reads 2^bitsPerSample entries from each,
      // so n has to match the depth.
      const size_t n = page.colormap.size() / 3;
      TIFFSetField(tiff, TIFFTAG_COLORMAP, page.colormap.data(), page.colormap.data() + n,
                   page.colormap.data() + 2 * n);
    }
    // Rows are packed and rounded up to whole bytes: 10 pixels of 1 bit give (10 + 7) / 8 = 2
    // bytes, 3 pixels of 4 bits also give 2. Starting from size_t keeps the product out of 32-bit
    // arithmetic.
    const size_t rowBytes =
        (size_t{page.width} * page.bitsPerSample * page.samplesPerPixel + 7) / 8;
    // The strip and tile copies below index `pixels` by rowBytes without further checks, so a case
    // whose byte list does not fit its dimensions has to stop here.
    ASSERT_EQ(page.pixels.size(), rowBytes * page.height);
    if (page.tileSize > 0) {
      TIFFSetField(tiff, TIFFTAG_TILEWIDTH, page.tileSize);
      TIFFSetField(tiff, TIFFTAG_TILELENGTH, page.tileSize);
      // Both sizes are computed by libtiff from the tags set so far, so the tile, depth and sample
      // tags must come first. A 16-pixel tile row takes 2 bytes at 1 bit and 16 bytes at 8 bits.
      const size_t tileRowBytes = static_cast<size_t>(TIFFTileRowSize(tiff));
      std::vector<uint8_t> tile(static_cast<size_t>(TIFFTileSize(tiff)));
      const size_t bitsPerPixel = size_t{page.bitsPerSample} * page.samplesPerPixel;
      for (uint32_t y = 0; y < page.height; y += page.tileSize)
        for (uint32_t x = 0; x < page.width; x += page.tileSize) {
          std::fill(tile.begin(), tile.end(), 0xA5);  // what lies outside the page is noise
          // This is exact only when a tile starts on a byte boundary. Tiles 16 pixels wide do so
          // at any depth: at 1 bit, x = 32 gives byte 4.
          const size_t byteX = x * bitsPerPixel / 8;
          // Rows and bytes are both cut at the page edge. For a 40 x 37 page of 1 bit, the tile at
          // x = 32, y = 32 receives 5 rows of min(2, 5 - 4) = 1 byte, and the rest of it stays
          // noise that the reader must not let through.
          for (uint32_t r = 0; r < page.tileSize && y + r < page.height; ++r)
            std::memcpy(tile.data() + r * tileRowBytes, page.pixels.data() + (y + r) * rowBytes + byteX,
                        std::min(tileRowBytes, rowBytes - byteX));
          // The return value is the number of bytes written or -1, hence the comparison with 0.
          ASSERT_GE(TIFFWriteEncodedTile(tiff, TIFFComputeTile(tiff, x, y, 0, 0), tile.data(),
                                         static_cast<tmsize_t>(tile.size())),
                    0);
        }
    } else {
      const uint32_t rowsPerStrip = page.rowsPerStrip ? page.rowsPerStrip : page.height;
      TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
      for (uint32_t y = 0, strip = 0; y < page.height; y += rowsPerStrip, ++strip) {
        // The last strip may be shorter: 100 rows in strips of 8 leave 4 rows at y = 96.
        const uint32_t rows = std::min(rowsPerStrip, page.height - y);
        // The strip is copied because libtiff takes a non-const buffer and may change it while
        // encoding, and `page` is const.
        std::vector<uint8_t> bytes(page.pixels.begin() + y * rowBytes,
                                   page.pixels.begin() + (y + rows) * rowBytes);
        ASSERT_GE(TIFFWriteEncodedStrip(tiff, strip, bytes.data(),
                                        static_cast<tmsize_t>(bytes.size())),
                  0);
      }
    }
    // This finishes the current page and starts an empty directory, which is why the loop sets
    // every tag again for the next page.
    ASSERT_TRUE(TIFFWriteDirectory(tiff));
  }
  // Closing flushes the file, so it has to happen before a test opens the same path for reading.
  TIFFClose(tiff);
}

// The result is a copy, so it can be taken from a temporary image. It covers whole rows, pad bits
// included, which means that comparisons see the pad bits too.
std::vector<uint8_t> bufferOf(const QORImage& image) {
  const uint8_t* data = image.qorGetImageData();
  return std::vector<uint8_t>(data, data + image.qorImageBytes());
}

// patternBytes returns n bytes that differ from row to row and within a row.
std::vector<uint8_t> patternBytes(size_t n) {
  std::vector<uint8_t> bytes(n);
  // The step of 7 separates neighbours, and i / 13 keeps the sequence from repeating every 256
  // bytes: byte 0 is 0, while byte 256 is 1792 + 19, which truncates to 19.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 13);
  return bytes;
}

// handBuiltTiff is a file with one uncompressed strip of `strip` bytes.
std::string handBuiltTiff(uint32_t width, uint32_t height, uint16_t bitsPerSample,
                          uint16_t samples, uint16_t photometric, const std::string& strip) {
  // The 1 is the compression field (COMPRESSION_NONE). The strip length is not compared with the
  // dimensions, so a test can claim more pixels than it stores.
  return handBuiltTiffBytes({width, height, bitsPerSample, samples, photometric, 1, strip});
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream is destroyed at the end of the statement, so the file is flushed and
  // closed before the function returns. Binary mode keeps the bytes as they are.
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(TiffReader, PhotometricAndDepthCases) {
  zftest::TempDir dir;
  // 10 x 2 pages; stored bytes chosen so that a complement or a row swap shows.
  const struct {
    const char* name;
    TiffPage page;
    int bitsPerPixel;
    // In these cases 1 goes with 1-bit images, 2 with 8-bit gray and 3 with 24-bit colour.
    int imageKind;
    // Rows are padded to a whole byte and no further: one 24-bit pixel gives 3, and ten 1-bit
    // pixels give 2.
    int bytesPerRow;
    std::vector<uint8_t> expected;
  } kCases[] = {
      {"black is zero, 1 bit", {10, 2, 1, 1, PHOTOMETRIC_MINISBLACK, 1, 0, 0, false, 0, 0, 0, {}, {0xF0, 0x40, 0x0F, 0xC0}},
       1, 1, 2, {0xF0, 0x40, 0x0F, 0xC0}},
      // White is zero: every byte complemented, pad bits included.
      {"white is zero, 1 bit", {10, 2, 1, 1, PHOTOMETRIC_MINISWHITE, 1, 0, 0, false, 0, 0, 0, {}, {0xF0, 0x40, 0x0F, 0xC0}},
       1, 1, 2, {0x0F, 0xBF, 0xF0, 0x3F}},
      {"black is zero, 8 bits", {3, 2, 8, 1, PHOTOMETRIC_MINISBLACK, 1, 0, 0, false, 0, 0, 0, {}, {0, 100, 255, 1, 2, 3}},
       8, 2, 3, {0, 100, 255, 1, 2, 3}},
      {"white is zero, 8 bits", {3, 2, 8, 1, PHOTOMETRIC_MINISWHITE, 1, 0, 0, false, 0, 0, 0, {}, {0, 100, 255, 1, 2, 3}},
       8, 2, 3, {255, 155, 0, 254, 253, 252}},
      // RGB through the RGBA reader: rows stay top row first.
      {"rgb, 8 bits per sample", {2, 2, 8, 3, PHOTOMETRIC_RGB, 1, 0, 0, false, 0, 0, 0, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
       24, 3, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      // RGBA: the alpha sample (unassociated, opaque) is dropped.
      {"rgba, 32 bits", {2, 1, 8, 4, PHOTOMETRIC_RGB, 1, 0, 0, false, 0, 0, 0, {}, {10, 20, 30, 255, 40, 50, 60, 255}},
       24, 3, 6, {10, 20, 30, 40, 50, 60}},
      // 16-bit samples: multiples of 257 scale to exact 8-bit values (65535, 32896, 257).
      {"rgb, 16 bits per sample", {1, 1, 16, 3, PHOTOMETRIC_RGB, 1, 0, 0, false, 0, 0, 0, {}, {0xFF, 0xFF, 0x80, 0x80, 0x01, 0x01}},
       24, 3, 3, {255, 128, 1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("case.tif").string();
    writeTiffPages(path, {c.page});
    const QORImage image = QORTIFFImage::qorLoadImageAtPage(path, 1);
    // Stops the test before bufferOf reads from an image that has no buffer.
    ASSERT_TRUE(image.qorHasImageData());
    EXPECT_EQ(image.head.width, static_cast<int>(c.page.width));
    EXPECT_EQ(image.head.height, static_cast<int>(c.page.height));
    EXPECT_EQ(image.head.bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(image.head.imageKind, c.imageKind);
    EXPECT_EQ(image.head.bytesPerRow, c.bytesPerRow);
    EXPECT_EQ(image.head.channels, 0);  // the reader leaves channels alone
    EXPECT_EQ(bufferOf(image), c.expected);
  }
}

TEST(TiffReader, PalettePages) {
  zftest::TempDir dir;
  const std::string path = dir.file("palette.tif").string();
  // Entries scale by x 255 / 65535 with integer division: 65535 -> 255, 32768 -> 127, 257 -> 1.
  std::vector<uint16_t> map8(3 * 256, 0);
  map8[0] = 65535, map8[256 + 0] = 32768, map8[512 + 0] = 257;
  // 1000 x 255 / 65535 = 3.89, which truncates to 3; rounding would show as 4.
  map8[255] = 0, map8[256 + 255] = 65535, map8[512 + 255] = 1000;
  // The second row mirrors the first (indices 0, 255 and then 255, 0), so swapped rows or swapped
  // columns would change the result.
  writeTiffPages(path, {{2, 2, 8, 1, PHOTOMETRIC_PALETTE, 1, 0, 0, false, 0, 0, 0, map8, {0, 255, 255, 0}}});
  QORImage image = QORTIFFImage::qorLoadImageAtPage(path, 1);
  EXPECT_EQ(image.head.bitsPerPixel, 24);
  EXPECT_EQ(image.head.imageKind, QORImageKind::Colour);
  EXPECT_EQ(image.head.bytesPerRow, 6);
  EXPECT_EQ(bufferOf(image), (std::vector<uint8_t>{255, 127, 1, 0, 255, 3, 0, 255, 3, 255, 127, 1}));

  // 4-bit indices go through the RGBA reader (entries chosen where its scaling agrees).
  std::vector<uint16_t> map4(3 * 16, 0);
  // 32896 is 128 x 257, so it gives 128 whether it is divided by 257 or shifted right by 8. The
  // 32768 used above would give 127 one way and 128 the other.
  map4[3] = 65535, map4[16 + 3] = 32896, map4[32 + 3] = 257;
  map4[15] = 0, map4[16 + 15] = 65535, map4[32 + 15] = 1000;
  // Two indices share a byte, high half first: 0x3F, 0x30 are the indices 3, 15, 3, and the last
  // four bits are padding.
  writeTiffPages(path, {{3, 1, 4, 1, PHOTOMETRIC_PALETTE, 1, 0, 0, false, 0, 0, 0, map4, {0x3F, 0x30}}});
  image = QORTIFFImage::qorLoadImageAtPage(path, 1);
  EXPECT_EQ(image.head.bitsPerPixel, 24);
  EXPECT_EQ(image.head.imageKind, QORImageKind::Colour);
  EXPECT_EQ(bufferOf(image), (std::vector<uint8_t>{255, 128, 1, 0, 255, 3, 255, 128, 1}));
}

TEST(TiffReader, StripsAndTilesLandInPlace) {
  zftest::TempDir dir;
  const std::string path = dir.file("layout.tif").string();
  const struct {
    const char* name;
    uint32_t width, height;
    uint16_t bits;
    uint16_t photometric;
    uint16_t compression;
    // Each case sets just one of the two; the 0 in the other selects strips or tiles in
    // writeTiffPages.
    uint32_t rowsPerStrip, tileSize;
  } kCases[] = {
      // 13 strips of 8 rows, the last holding 4.
      {"1 bit, strips of 8 rows", 20, 100, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 8, 0},
      {"1 bit, Group 4, strips of 8 rows", 20, 100, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_CCITTFAX4, 8, 0},
      {"8 bits, LZW, strips of 3 rows", 7, 10, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 3, 0},
      // Tiles reaching past the right and bottom edges.
      {"1 bit, 16 x 16 tiles", 40, 37, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 0, 16},
      {"8 bits, 16 x 16 tiles", 40, 37, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 0, 16},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A row of 20 pixels at 1 bit takes 3 bytes, and the third holds 4 pixels and 4 pad bits,
    // which is what the mask 0xF0 below separates.
    const size_t rowBytes = (size_t{c.width} * c.bits + 7) / 8;
    std::vector<uint8_t> pixels = patternBytes(rowBytes * c.height);
    if (c.bits == 1)  // pad bits cleared, so that every codec keeps them
      for (size_t y = 0; y < c.height; ++y) pixels[y * rowBytes + rowBytes - 1] &= 0xF0;
    TiffPage page{c.width, c.height, c.bits, 1, c.photometric, c.compression, c.rowsPerStrip, c.tileSize, false, 0, 0, 0, {}, {}};
    page.pixels = pixels;
    writeTiffPages(path, {page});
    const QORImage image = QORTIFFImage::qorLoadImageAtPage(path, 1);
    ASSERT_TRUE(image.qorHasImageData());
    EXPECT_EQ(image.head.bytesPerRow, static_cast<int>(rowBytes));
    std::vector<uint8_t> got = bufferOf(image);
    // The same mask is applied to what was read, so that the comparison does not depend on how the
    // decoder leaves the pad bits.
    if (c.bits == 1)
      for (size_t y = 0; y < c.height; ++y) got[y * rowBytes + rowBytes - 1] &= 0xF0;
    EXPECT_EQ(got, pixels);
  }
}

TEST(TiffReader, Resolutions) {
  zftest::TempDir dir;
  const std::string path = dir.file("res.tif").string();
  const struct {
    const char* name;
    bool hasResolution;
    float x, y;
    uint16_t unit;
    float expectedX, expectedY;
    // 1 when the header values are per inch, which includes centimetre files because their values
    // are converted: 100 x 2.54 = 254. A unit of none and an absent unit both give 0.
    int inches;
  } kCases[] = {
      {"no resolution, no unit", false, 0, 0, 0, 200, 200, 0},
      {"unit none", true, 72, 96, RESUNIT_NONE, 72, 96, 0},
      {"inch", true, 300, 150, RESUNIT_INCH, 300, 150, 1},
      {"centimetre", true, 100, 100, RESUNIT_CENTIMETER, 254, 254, 1},
      // trunc(37.79 x 2.54) = trunc(95.99) = 95.
      {"centimetre, truncated", true, 37.79f, 11.81f, RESUNIT_CENTIMETER, 95, 29, 1},
      // A present 0 is kept; only an absent tag gives 200.
      {"present zero", true, 0, 0, RESUNIT_INCH, 0, 0, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TiffPage page{1, 1, 8, 1, PHOTOMETRIC_MINISBLACK, 1, 0, 0, c.hasResolution, c.x, c.y, c.unit, {}, {}};
    page.pixels = {7};
    writeTiffPages(path, {page});
    const QORImage image = QORTIFFImage::qorLoadImageAtPage(path, 1);
    // Comparing floats exactly works here because every expected value is a whole number, the
    // converted ones being truncated.
    EXPECT_EQ(image.head.xResolution, c.expectedX);
    EXPECT_EQ(image.head.yResolution, c.expectedY);
    EXPECT_EQ(image.head.resolutionInInches, c.inches);
  }
}

TEST(TiffReader, PagesAndPageErrors) {
  zftest::TempDir dir;
  const std::string path = dir.file("three.tif").string();
  std::vector<TiffPage> pages;
  // Page n holds the single pixel 11 x n, so the value read back tells which page was loaded.
  for (uint8_t value : {11, 22, 33}) {
    TiffPage page{1, 1, 8, 1, PHOTOMETRIC_MINISBLACK, 1, 0, 0, false, 0, 0, 0, {}, {}};
    page.pixels = {value};
    pages.push_back(page);
  }
  writeTiffPages(path, pages);
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(bufferOf(QORTIFFImage::qorLoadImageAtPage(path, page)),
              std::vector<uint8_t>{static_cast<uint8_t>(11 * page)});
  }
  // The whole text is compared, number and function name included. Page 4 is only rejected inside
  // qorLoadImage, whereas page 0 is already stopped by qorLoadImageAtPage, as the different
  // prefixes show.
  EXPECT_EQ(raisedBy([&] { QORTIFFImage::qorLoadImageAtPage(path, 4); }).message,
            "QORTIFFImage:40: <QORTIFFImage::qorLoadImage()> Invalid page number");
  EXPECT_EQ(raisedBy([&] { QORTIFFImage::qorLoadImageAtPage(path, 0); }).message,
            "QORTIFFImage:303: <QORTIFFImage::qorLoadImageAtPage()> Page number can't be 0 (zero).");
  // With an open handle the check for page 0 is qorLoadImage's own. It leaves the handle on the
  // first directory, which the next read relies on.
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(tiff, nullptr);
  EXPECT_EQ(raisedBy([&] { QORTIFFImage::qorLoadImage(tiff, 0); }).message,
            "QORTIFFImage:26: <QORTIFFImage::qorLoadImage()> Page number can't be 0 (zero).");
  // Page numbers count from the current directory: page 2 of an open file read twice.
  EXPECT_EQ(bufferOf(QORTIFFImage::qorLoadImage(tiff, 2)), std::vector<uint8_t>{22});
  // The previous call left the handle on the second directory. That one counts as page 1 now, so
  // page 2 is the third directory, with value 33.
  EXPECT_EQ(bufferOf(QORTIFFImage::qorLoadImage(tiff, 2)), std::vector<uint8_t>{33});
  // The reader leaves the handle open, as the two reads in a row need, so closing it is up to the
  // caller.
  TIFFClose(tiff);
}

TEST(TiffReader, UnsupportedContent) {
  zftest::TempDir dir;
  const std::string path = dir.file("odd.tif").string();
  const struct {
    const char* name;
    TiffPage page;
  } kRefused[] = {
      {"16-bit gray", {1, 1, 16, 1, PHOTOMETRIC_MINISBLACK, 1, 0, 0, false, 0, 0, 0, {}, {1, 2}}},
      {"4-bit gray", {2, 1, 4, 1, PHOTOMETRIC_MINISWHITE, 1, 0, 0, false, 0, 0, 0, {}, {0x12}}},
      {"gray and alpha, 16 bits per pixel", {1, 1, 8, 2, PHOTOMETRIC_MINISBLACK, 1, 0, 0, false, 0, 0, 0, {}, {1, 2}}},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.name);
    writeTiffPages(path, {c.page});
    // libtiff can open these files; it is the reader's own check of depth and photometric that
    // turns them down, with one message for all three.
    EXPECT_EQ(raisedBy([&] { QORTIFFImage::qorLoadImageAtPage(path, 1); }).message,
              "QORTIFFImage:145: <QORTIFFImage::qorLoadImage()> Unsupported tiff type");
  }
  // Photometric 5 (separated, CMYK) gives an image without buffer and no exception.
  writeTiffPages(path, {{1, 1, 8, 4, PHOTOMETRIC_SEPARATED, 1, 0, 0, false, 0, 0, 0, {}, {1, 2, 3, 4}}});
  EXPECT_FALSE(QORTIFFImage::qorLoadImageAtPage(path, 1).qorHasImageData());
  // A file libtiff cannot open gives an empty image; qorLoadTIFFFile reports false.
  const std::string missing = dir.file("missing.tif").string();
  EXPECT_FALSE(QORTIFFImage::qorLoadImageAtPage(missing, 1).qorHasImageData());
  QORImage image;
  EXPECT_FALSE(qorLoadTIFFFile(missing, image));
}

TEST(TiffReader, CorruptAndOversizedPages) {
  zftest::TempDir dir;
  const auto path = dir.file("bad.tif");
  // An LZW strip overwritten with noise fails to decode.
  TiffPage page{16, 16, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 0, 0, false, 0, 0, 0, {}, {}};
  // 16 x 16 pixels of 8 bits make 256 bytes.
  page.pixels = patternBytes(256);
  writeTiffPages(path.string(), {page});
  // Opening for both input and output keeps the existing contents; output alone would truncate the
  // file.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  // A classic TIFF header is 8 bytes long and the strip was written before the directory, so the
  // noise hits the start of the LZW data. The directory stays intact, and the failure comes from
  // decoding rather than from opening.
  file.seekp(8);
  file.write("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 12);
  // Flushes the noise to disk before the reader opens the file.
  file.close();
  EXPECT_EQ(raisedBy([&] { QORTIFFImage::qorLoadImageAtPage(path.string(), 1); }).message,
            "QORTIFFImage:187: <QORTIFFImage::qorLoadImage()> Read error on input strip");

  // An uncompressed strip cut short by the end of the file.
  writeBytes(path, handBuiltTiff(4, 3, 8, 1, PHOTOMETRIC_MINISBLACK, std::string("\x01\x02\x03\x04\x05\x06", 6)));
  // 4 x 3 pixels need 12 bytes and the strip has 6. The message is the same as for a strip that
  // fails to decode.
  EXPECT_EQ(raisedBy([&] { QORTIFFImage::qorLoadImageAtPage(path.string(), 1); }).message,
            "QORTIFFImage:187: <QORTIFFImage::qorLoadImage()> Read error on input strip");

  // A few bytes that claim pages of gigabytes are refused before anything is allocated.
  const struct {
    const char* name;
    // Unsigned, so that a width above the int32 range can be written into the file.
    uint32_t width, height;
    uint16_t bits, samples, photometric;
    const char* expected;
  } kHuge[] = {
      {"8-bit, 60000 x 60000", 60000, 60000, 8, 1, PHOTOMETRIC_MINISBLACK,
       "QORTIFFImage:148: <QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image"},
      // 512 MiB of pixels, but a width that does not fit the header's int32.
      {"1-bit, 4294967295 x 1", 4294967295u, 1, 1, 1, PHOTOMETRIC_MINISWHITE,
       "QORTIFFImage:148: <QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image"},
      {"rgb, 20000 x 20000", 20000, 20000, 8, 3, PHOTOMETRIC_RGB,
       "QORTIFFImage:148: <QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image"},
      {"palette, 30000 x 40000", 30000, 40000, 8, 1, PHOTOMETRIC_PALETTE,
       "QORTIFFImage:223: <QORTIFFImage::qorLoadImage()> Could not allocate enough memory for the palette_raw_data image"},
  };
  for (const auto& c : kHuge) {
    SCOPED_TRACE(c.name);
    // The strip has 16 bytes whatever size is claimed. Since a short strip would raise the read
    // error, the expected messages also fix the order of the checks: page size first, strip length
    // after it.
    writeBytes(path, handBuiltTiff(c.width, c.height, c.bits, c.samples, c.photometric, std::string(16, '\x55')));
    EXPECT_EQ(raisedBy([&] { QORTIFFImage::qorLoadImageAtPage(path.string(), 1); }).message,
              c.expected);
  }
}

// Strips the file cannot hold are refused as read errors before the page is allocated; blank
// Group 4 pages, whose rows cost one bit each, still load at any common size.
TEST(TiffReader, StripsMustFitTheFile) {
  zftest::TempDir dir;
  const auto path = dir.file("claim.tif");
  const struct {
    const char* name;
    // The first case needs 4 x 3 = 12 bytes and has 8. PackBits turns 2 bytes into at most 128, so
    // 1000000 pixels need at least 1000000 / 64 = 15625 bytes, more than the 7000 given.
    HandBuiltTiff tiff;
  } kRefused[] = {
      {"uncompressed, 2 of 3 rows", {4, 3, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, std::string(8, '\x01')}},
      // 100 bytes give at most 800 rows of one bit.
      {"Group 4, 100000 rows in 100 bytes",
       {8, 100000, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, std::string(100, '\0')}},
      // 1 MB of pixels would need 245 bytes at the most LZW gives.
      {"LZW, 1000 x 1000 in 200 bytes",
       {1000, 1000, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, std::string(200, '\x80')}},
      {"PackBits, 1000 x 1000 in 7000 bytes",
       {1000, 1000, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS, std::string(7000, '\x81')}},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.name);
    writeBytes(path, handBuiltTiffBytes(c.tiff));
    // The capture has to start before the load and be collected right after it, so that `said`
    // holds the output of this case alone.
    testing::internal::CaptureStderr();
    const RaisedError error = raisedBy([&] { QORTIFFImage::qorLoadImageAtPage(path.string(), 1); });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error.message, "QORTIFFImage:187: <QORTIFFImage::qorLoadImage()> Read error on input strip");
    // A strip that fails to decode raises the same message, so only this line on stderr shows that
    // the refusal came from the length check.
    EXPECT_NE(said.find("QORTIFFImage: Strip 0 needs "), std::string::npos) << said;
  }

  const struct {
    const char* name;
    int32_t width, height;
  } kBlank[] = {
      {"A4 at 300 dpi", 2480, 3508},
      {"A4 at 600 dpi", 4960, 7016},
  };
  for (const auto& c : kBlank) {
    SCOPED_TRACE(c.name);
    // The image is white throughout, the cheapest content for Group 4 and so the closest a real
    // page comes to the limit the length check allows.
    const QORImage blank(c.width, c.height, 1, true);
    ASSERT_TRUE(qorSaveTIFFFile(path.string(), blank));
    // At one bit a row, 3508 rows take about 439 bytes and 7016 rows about 877, against more than
    // 1 MB and 4 MB of pixels. The bound shows that the file really is that dense.
    EXPECT_LT(std::filesystem::file_size(path), 2000u);
    QORImage back;
    ASSERT_TRUE(back.qorLoadImage(path.string()));
    EXPECT_EQ(bufferOf(back), bufferOf(blank));
  }
}

TEST(TiffReader, LoadTiffFileFillsTheGivenImage) {
  zftest::TempDir dir;
  const std::string path = dir.file("one.tif").string();
  TiffPage page{2, 1, 8, 1, PHOTOMETRIC_MINISBLACK, 1, 0, 0, true, 300, 300, RESUNIT_INCH, {}, {}};
  page.pixels = {0, 255};
  writeTiffPages(path, {page});
  // The target starts with a different size and depth, so the checks below show which header
  // fields the load replaces and that the old pixels are gone.
  QORImage image(5, 5, 24, true);
  ASSERT_TRUE(qorLoadTIFFFile(path, image));
  EXPECT_EQ(image.head.width, 2);
  EXPECT_EQ(image.head.height, 1);
  EXPECT_EQ(image.head.bitsPerPixel, 8);
  EXPECT_EQ(image.head.bytesPerRow, 2);
  EXPECT_EQ(image.head.imageKind, QORImageKind::Gray);
  EXPECT_EQ(image.head.xResolution, 300);
  EXPECT_EQ(image.head.channels, 3);  // kept from the image read into
  EXPECT_EQ(bufferOf(image), (std::vector<uint8_t>{0, 255}));
}

}  // namespace
