/*
 * Checks the PPM reader and writer against literal file contents. Read cases pass through
 * readBytes, which returns the load result, the image and the captured stdout together, so each
 * case can judge all three; bytesOf then lets a whole pixel buffer be compared as one string.
 * Write cases go the other way: a small image is saved and the entire file is compared, or it is
 * loaded again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "QORPPM.h"
#include "cli_harness.h"
#include "image_fixtures.h"

namespace {

// readBytes writes `bytes` to a file and reads it with qorLoadPPMFile, capturing what it printed.
struct PpmRead {
  bool ok = false;
  QORImage image;
  std::string printed;
};
PpmRead readBytes(const std::string& bytes) {
  zftest::TempDir dir;
  zftest::writeFile(dir.file("in.ppm"), bytes);
  PpmRead result;
  testing::internal::CaptureStdout();
  result.ok = qorLoadPPMFile(dir.file("in.ppm").string(), result.image);
  // Text still held in the C stdio buffer would miss the capture, so it is flushed before the
  // capture ends.
  std::fflush(stdout);
  result.printed = testing::internal::GetCapturedStdout();
  return result;
}

std::string bytesOf(const QORImage& image) {
  return std::string(reinterpret_cast<const char*>(image.qorGetImageData()),
                     static_cast<size_t>(image.qorImageBytes()));
}

}  // namespace

TEST(PPM, ReadsHeaderVariants) {
  const std::string pixels("\x01\x02\x03\x04\x05\x06", 6);
  // In the comment-after-size case "#c" uses up the maximum line, so pixels start at "255\n":
  // those 4 bytes plus 01 and 02 fill the 2 x 1 x 3 = 6 bytes, and 03 to 06 stay unread.
  const struct {
    const char* name;
    std::string file;
    std::string expected;
  } kCases[] = {
      {"plain", "P6\n2 1\n255\n" + pixels, pixels},
      {"comments before the size", "P6\n# made by hand\n# twice\n2 1\n255\n" + pixels, pixels},
      {"maximum value not used for scaling", "P6\n2 1\n15\n" + pixels, pixels},
      // A comment after the size line is taken as the maximum line, so it is read as pixels.
      {"comment after the size", "P6\n2 1\n#c\n255\n" + pixels, std::string("255\n\x01\x02", 6)},
      // Bytes the file does not provide are 0.
      {"truncated pixels", "P6\n2 1\n255\n\x01\x02\x03", std::string("\x01\x02\x03\x00\x00\x00", 6)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const PpmRead read = readBytes(c.file);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.printed, "");
    EXPECT_EQ(read.image.head.width, 2);
    EXPECT_EQ(read.image.head.height, 1);
    EXPECT_EQ(read.image.head.bitsPerPixel, 24);
    EXPECT_EQ(read.image.head.channels, 3);
    EXPECT_EQ(read.image.head.imageKind, QORImageKind::Colour);
    EXPECT_EQ(read.image.head.bytesPerRow, 6);
    EXPECT_EQ(bytesOf(read.image), c.expected);
  }
}

TEST(PPM, RefusesOtherFormatsAndHostileSizes) {
  // Missing bytes alone do not cause refusal, since 3 of 6 were accepted above. Here 1000 x 1000
  // claims 3,000,000 bytes against 1000 present. The 16-bit case carries its full 12 bytes, so its
  // maximum value is what gets refused.
  const struct {
    const char* name;
    std::string file;
  } kCases[] = {
      {"P5", "P5\n2 1\n255\n\x01\x02"},
      {"empty", ""},
      {"16-bit samples", "P6\n2 1\n65535\n" + std::string(12, '\x01')},
      {"no size", "P6\n\n255\n"},
      {"negative width", "P6\n-2 1\n255\n" + std::string(6, '\x01')},
      {"zero height", "P6\n2 0\n255\n"},
      {"size beyond int", "P6\n99999999999 1\n255\n"},
      {"huge claim in a tiny file", "P6\n100000 100000\n255\nabc"},
      {"claim far beyond the file", "P6\n1000 1000\n255\n" + std::string(1000, '\x01')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const PpmRead read = readBytes(c.file);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.printed, "Format is not PPM\n");
    EXPECT_FALSE(read.image.qorHasImageData());
  }
  QORImage image;
  EXPECT_FALSE(qorLoadPPMFile("/nonexistent/x.ppm", image));
}

TEST(PPM, WritesColourBytesAndWidensOtherDepths) {
  zftest::TempDir dir;
  QORImage colour(2, 1, 24, true);
  const uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
  std::copy(pixels, pixels + 6, colour.data.get());
  ASSERT_TRUE(qorSavePPMFile(dir.file("c.ppm").string(), colour));
  // The length 17 is 11 header bytes (3 + 4 + 4) plus 6 pixel bytes.
  EXPECT_EQ(zftest::readFile(dir.file("c.ppm")), std::string("P6\n2 1\n255\n\x01\x02\x03\x04\x05\x06", 17));

  QORImage gray(2, 1, 8, true);
  gray.data[0] = 9;
  gray.data[1] = 200;
  ASSERT_TRUE(qorSavePPMFile(dir.file("g.ppm").string(), gray));
  EXPECT_EQ(zftest::readFile(dir.file("g.ppm")), std::string("P6\n2 1\n255\n\x09\x09\x09\xC8\xC8\xC8", 17));

  // The upper-case extension must select PPM both when saving and when loading.
  ASSERT_TRUE(bitImageFromRows({"#.", ".#"}).qorSaveImage(dir.file("b.PPM").string()));
  QORImage back;
  ASSERT_TRUE(back.qorLoadImage(dir.file("b.PPM").string()));
  EXPECT_EQ(rowsOf(back), (std::vector<std::string>{"#.", ".#"}));

  EXPECT_FALSE(qorSavePPMFile(dir.file("none/x.ppm").string(), colour));
  // An unwritable path returns false, but an image without a buffer raises an exception from the
  // converter.
  EXPECT_EQ(raisedBy([&] { qorSavePPMFile(dir.file("e.ppm").string(), QORImage(2, 2, 8)); }).message,
            "QORImageConverter:185: <QORImageConverter::qorConvertImage()> Image Data is NULL!");
}
