// Writing TIFF files: tags and compression per depth, refused compressions, round trips.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QORTIFFImage.h"
#include "cli_harness.h"
#include "image_fixtures.h"

namespace {

// WrittenTags is what libtiff reads back from the first directory of a file.
struct WrittenTags {
  // The zero defaults make a missing file or an absent tag show up as a mismatch, since no
  // expected value in the table below is zero.
  uint32_t width = 0, height = 0;
  uint16_t bitsPerSample = 0, samplesPerPixel = 0, compression = 0, photometric = 0;
  uint16_t planarConfig = 0, resolutionUnit = 0;
  float xResolution = 0, yResolution = 0;
  uint16_t directories = 0;
};

WrittenTags tagsOf(const std::string& path) {
  WrittenTags tags;
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  // A file that does not open yields all zeros, so the caller's comparisons fail with a case name
  // instead of libtiff being handed a null handle.
  if (!tiff) return tags;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &tags.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &tags.height);
  TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &tags.bitsPerSample);
  // The defaulted getter supplies 1 when the tag is absent, so an expected count of 1 does not
  // prove that the writer stored the tag; the expected 3 for color does.
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &tags.samplesPerPixel);
  TIFFGetField(tiff, TIFFTAG_COMPRESSION, &tags.compression);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &tags.photometric);
  TIFFGetField(tiff, TIFFTAG_PLANARCONFIG, &tags.planarConfig);
  TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &tags.resolutionUnit);
  TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &tags.xResolution);
  TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &tags.yResolution);
  // Counts the whole chain of directories, while the tags above come from the first one only.
  tags.directories = TIFFNumberOfDirectories(tiff);
  TIFFClose(tiff);
  return tags;
}

// Works on its own copy, so a fixture can be wrapped directly inside the case table. The inches
// flag is 1 for a resolution per inch and 0 for no unit, which the cases expect back as
// RESUNIT_INCH and RESUNIT_NONE.
QORImage withResolution(QORImage image, float x, float y, uint8_t inches) {
  image.head.xResolution = x;
  image.head.yResolution = y;
  image.head.resolutionInInches = inches;
  return image;
}

// qorSaveTIFFFile gets no compression argument, so the scheme has to follow from the depth of the
// image. The cases share one out.tif, and a directory count of 1 in the later cases shows that a
// save replaces the old file; appending would give 3 pages by the third case.
TEST(TiffWriter, TagsAndCompressionPerDepth) {
  zftest::TempDir dir;
  const struct {
    const char* name;
    QORImage image;
    WrittenTags expected;
  } kCases[] = {
      // 1 bit: Group 4, black is zero (bit 1 white); resolution 0 is written as 200.
      {"1 bit", withResolution(bitImageFromRows({"#.#.#.#.#.", "..##..##.."}), 0, 0, 1),
       {10, 2, 1, 1, COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, RESUNIT_INCH, 200, 200, 1}},
      {"8 bits", withResolution(imageFromRows({"#..", ".#."}), 300, 150, 1),
       {3, 2, 8, 1, COMPRESSION_PACKBITS, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, RESUNIT_INCH, 300, 150, 1}},
      // No unit: RESOLUTIONUNIT 1.
      {"24 bits", withResolution(colorImageFromRows({"#.", ".#"}), 72, 72, 0),
       {2, 2, 8, 3, COMPRESSION_PACKBITS, PHOTOMETRIC_RGB, PLANARCONFIG_CONTIG, RESUNIT_NONE, 72, 72, 1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("out.tif").string();
    ASSERT_TRUE(qorSaveTIFFFile(path, c.image));
    const WrittenTags got = tagsOf(path);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(got.bitsPerSample, c.expected.bitsPerSample);
    EXPECT_EQ(got.samplesPerPixel, c.expected.samplesPerPixel);
    EXPECT_EQ(got.compression, c.expected.compression);
    EXPECT_EQ(got.photometric, c.expected.photometric);
    EXPECT_EQ(got.planarConfig, c.expected.planarConfig);
    EXPECT_EQ(got.resolutionUnit, c.expected.resolutionUnit);
    // Exact float comparison works here because TIFF rationals hold whole numbers such as 72, 150,
    // 200 and 300 without rounding. The 8 bit case uses 300 by 150 so that swapped axes are
    // noticed.
    EXPECT_EQ(got.xResolution, c.expected.xResolution);
    EXPECT_EQ(got.yResolution, c.expected.yResolution);
    EXPECT_EQ(got.directories, c.expected.directories);
    // Reading the file back gives the same pixels.
    const QORImage back = QORTIFFImage::qorLoadImageAtPage(path, 1);
    EXPECT_EQ(rowsOf(back), rowsOf(c.image));
    EXPECT_EQ(back.head.bitsPerPixel, c.image.head.bitsPerPixel);
  }
}

TEST(TiffWriter, GrayBytesSurviveExactly) {
  zftest::TempDir dir;
  const std::string path = dir.file("gray.tif").string();
  QORImage image(5, 3, 8, true);
  // The bytes run 0, 17, 34 up to 238, all different, so thresholded, inverted or reordered gray
  // shows in the comparison, which rows of black and white pixels might not reveal.
  for (int i = 0; i < 15; ++i) image.qorGetImageData()[i] = static_cast<uint8_t>(i * 17);
  ASSERT_TRUE(qorSaveTIFFFile(path, image));
  const QORImage back = QORTIFFImage::qorLoadImageAtPage(path, 1);
  // This must stop the test, because the next check builds vectors from the raw pointer and would
  // read through a missing buffer.
  ASSERT_TRUE(back.qorHasImageData());
  EXPECT_EQ(std::vector<uint8_t>(back.qorGetImageData(), back.qorGetImageData() + 15),
            std::vector<uint8_t>(image.qorGetImageData(), image.qorGetImageData() + 15));
}

// The strip is encoded from the image's own buffer: whatever the scheme, the buffer must come
// out unchanged, also when the caller left a predictor set (libtiff applies it in place).
TEST(TiffWriter, EncodingLeavesTheImageUntouched) {
  zftest::TempDir dir;
  const std::string path = dir.file("kept.tif").string();
  QORImage gray(7, 3, 8, true);
  // The cast wraps modulo 256: the first row is 5, 42, 79, 116, 153, 190, 227 and the second
  // starts with 264, stored as 8. Neighbors differ by 37, so horizontal differencing left in the
  // buffer would turn the first row into 5, 37, 37 and so on.
  for (int i = 0; i < 21; ++i) gray.qorGetImageData()[i] = static_cast<uint8_t>(i * 37 + 5);
  // Seven pixels leave one bit of the row's byte unused. The comparisons below work on bytes, so
  // that bit has to survive as well.
  const QORImage bits = bitImageFromRows({"#.#..##", ".#.#.#.", "##...##"});
  const struct {
    const QORImage* image;
    int compression;
    int predictor;  // 0: none set
  } kCases[] = {
      {&gray, COMPRESSION_NONE, 0},     {&gray, COMPRESSION_PACKBITS, 0},
      {&gray, COMPRESSION_LZW, 0},      {&gray, COMPRESSION_ADOBE_DEFLATE, 0},
      {&gray, COMPRESSION_LZW, 2},      {&bits, COMPRESSION_CCITTFAX4, 0},
      {&bits, COMPRESSION_CCITTFAX3, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("compression " + std::to_string(c.compression) + ", predictor " +
                 std::to_string(c.predictor));
    const int64_t bytes = c.image->qorImageBytes();
    const std::vector<uint8_t> before(c.image->qorGetImageData(),
                                      c.image->qorGetImageData() + bytes);
    // Mode "w" truncates, so page 1 read back below belongs to this case and not to an earlier
    // one.
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    if (c.predictor != 0) {
      // The predictor tag is known to libtiff only once a codec that supports it is selected, so
      // the compression is set first. In the other order the predictor would be rejected and the
      // case would test plain LZW.
      TIFFSetField(tiff, TIFFTAG_COMPRESSION, static_cast<uint16_t>(c.compression));
      TIFFSetField(tiff, TIFFTAG_PREDICTOR, static_cast<uint16_t>(c.predictor));
    }
    EXPECT_GT(QORTIFFImage::qorSaveImage(tiff, *c.image, c.compression), 0);
    // Closing writes out the directory, which the reader needs. It also comes before the buffer
    // check, so that changes made to the buffer while flushing are covered too.
    TIFFClose(tiff);
    EXPECT_EQ(std::vector<uint8_t>(c.image->qorGetImageData(), c.image->qorGetImageData() + bytes),
              before);
    const QORImage back = QORTIFFImage::qorLoadImageAtPage(path, 1);
    ASSERT_TRUE(back.qorHasImageData());
    EXPECT_EQ(std::vector<uint8_t>(back.qorGetImageData(), back.qorGetImageData() + bytes), before);
  }
}

// The fax decoders leave the bits after a row's last pixel as they find them in the buffer. A
// one-pixel-wide page is seven such bits a row; freed memory of the page's size is left dirty
// first so that a reader which does not clear them shows it.
TEST(TiffWriter, BitsAfterTheLastPixelReadBackAsZero) {
  zftest::TempDir dir;
  const std::string path = dir.file("narrow.tif").string();
  constexpr int kRows = 300;
  QORImage column(1, kRows, 1, true);
  // Only the top bit of each byte is a pixel: 0x00 is black and 0x80 white, giving one black row
  // followed by two white ones. The other seven bits are zero, which is what the reader has to
  // return.
  for (int y = 0; y < kRows; ++y) column.qorGetImageData()[y] = (y % 3 == 0) ? 0x00 : 0x80;
  for (const int compression : {COMPRESSION_CCITTFAX4, COMPRESSION_CCITTFAX3, COMPRESSION_NONE}) {
    SCOPED_TRACE("compression " + std::to_string(compression));
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    EXPECT_GT(QORTIFFImage::qorSaveImage(tiff, column, compression), 0);
    TIFFClose(tiff);
    // Each block has the page's 300 bytes and is freed at the end of its pass, so the allocator is
    // likely to hand one of them to the loader. An uncleared white row would then read as 0xFF
    // instead of 0x80.
    for (int i = 0; i < 8; ++i) {
      std::vector<uint8_t> dirty(kRows, 0xFF);
      // The empty asm takes the pointer and clobbers memory, so the compiler must assume the 0xFF
      // bytes are used. Without it the fill could be dropped as a dead store and the freed memory
      // would not be dirty.
      asm volatile("" : : "r"(dirty.data()) : "memory");
    }
    const QORImage back = QORTIFFImage::qorLoadImageAtPage(path, 1);
    ASSERT_TRUE(back.qorHasImageData());
    // Compares bytes rather than pixel rows, since a pixel comparison would skip the very bits
    // under test.
    EXPECT_EQ(std::vector<uint8_t>(back.qorGetImageData(), back.qorGetImageData() + kRows),
              std::vector<uint8_t>(column.qorGetImageData(), column.qorGetImageData() + kRows));
  }
}

// Which schemes are refused depends on the depth: 1 bit images take the fax schemes or none and
// refuse LZW, JPEG and PackBits, while 8 and 24 bit images refuse the fax schemes. The messages
// are compared whole, including the number after the class name.
TEST(TiffWriter, RefusedCompressions) {
  zftest::TempDir dir;
  const std::string path = dir.file("refused.tif").string();
  const QORImage bits = bitImageFromRows({"#."});
  const QORImage gray = imageFromRows({"#."});
  const QORImage color = colorImageFromRows({"#."});
  const std::string binaryText =
      "QORTIFFImage:384: <QORTIFFImage::qorSaveImage()> Requested compression type not supported for binary tiff images";
  const std::string grayText =
      "QORTIFFImage:390: <QORTIFFImage::qorSaveImage()> Requested compression type not supported for grayscale and color tiff images";
  const struct {
    const QORImage* image;
    int compression;
    std::string expected;  // empty: accepted
  } kCases[] = {
      {&bits, COMPRESSION_LZW, binaryText},
      {&bits, COMPRESSION_OJPEG, binaryText},
      {&bits, COMPRESSION_JPEG, binaryText},
      {&bits, COMPRESSION_PACKBITS, binaryText},
      {&bits, 32946, binaryText},  // old Deflate code
      {&bits, COMPRESSION_NONE, ""},
      {&bits, COMPRESSION_CCITTFAX3, ""},
      {&gray, COMPRESSION_CCITTRLE, grayText},
      {&gray, COMPRESSION_CCITTFAX3, grayText},
      {&gray, COMPRESSION_CCITTFAX4, grayText},
      {&color, COMPRESSION_CCITTFAX4, grayText},
      {&gray, COMPRESSION_LZW, ""},
      {&color, COMPRESSION_NONE, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.image->head.bitsPerPixel) + " bits, compression " +
                 std::to_string(c.compression));
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    if (c.expected.empty()) {
      EXPECT_GT(QORTIFFImage::qorSaveImage(tiff, *c.image, c.compression), 0);
    } else {
      EXPECT_EQ(raisedBy([&] { QORTIFFImage::qorSaveImage(tiff, *c.image, c.compression); }).message, c.expected);
    }
    // The test opened the handle and closes it on both paths, so qorSaveImage must leave it open
    // even when it raises; closing it there would free it twice.
    TIFFClose(tiff);
  }
}

TEST(TiffWriter, Failures) {
  zftest::TempDir dir;
  // An image without buffer raises code 5 and leaves no file behind.
  const std::string path = dir.file("empty.tif").string();
  // This image is built without the fourth argument that the images filled above pass as true, so
  // it has dimensions but no pixels.
  EXPECT_EQ(raisedBy([&] { qorSaveTIFFFile(path, QORImage(4, 4, 8)); }).message,
            "QORImage:374: <QORIMage::qorGetSafeImageData()> Image Data is NULL!");
  EXPECT_FALSE(std::filesystem::exists(path));
  // A file that cannot be created: the message has neither file nor line.
  EXPECT_EQ(raisedBy([&] { qorSaveTIFFFile(dir.file("no/such/folder.tif").string(), imageFromRows({"#"})); }).message,
            "<QORTIFFImage::qorSaveImage()> Could not open for writing");
}

}  // namespace
