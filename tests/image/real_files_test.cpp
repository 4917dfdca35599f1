// Real BMP and PPM files written by other programs, read from the shared test-data folder
// (ZF_TESTDATA, or ../shared/testdata beside the checkout). Skipped when the folder is missing,
// failed instead when CI is set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QORException.h"
#include "QORImage.h"
#include "QORPPM.h"
#include "image_fixtures.h"
#include "testdata_dir.h"

namespace fs = std::filesystem;

namespace {

fs::path testData() { return zftest::testDataFolder(); }

// Outcome is what loading one file gave: "OK <bits> <w>x<h>", "NOIMAGE" or "ERR <code>".
struct Outcome {
  std::string text;
  QORImage image;
};

// A refusal can arrive as a false return or as a QORException; both become text, so a table can
// state either. Exceptions of other types are not caught and fail the test.
Outcome load(const fs::path& file) {
  Outcome outcome;
  try {
    outcome.text = outcome.image.qorLoadImage(file.string())
                       ? "OK " + std::to_string(outcome.image.head.bitsPerPixel) + " " +
                             std::to_string(outcome.image.head.width) + "x" +
                             std::to_string(outcome.image.head.height)
                       : "NOIMAGE";
  } catch (const QORException& e) {
    outcome.text = "ERR " + std::to_string(e.qorGetErrorCode());
  }
  return outcome;
}

// samePixels compares two images pixel by pixel (1-bit pad bits ignored).
bool samePixels(const QORImage& a, const QORImage& b) {
  // Two images without pixels count as different, so a pair of failed loads cannot pass as a
  // match. Equal width, height and depth are also what let the byte comparison below use the
  // length of a for both buffers.
  if (a.head.width != b.head.width || a.head.height != b.head.height ||
      a.head.bitsPerPixel != b.head.bitsPerPixel || !a.qorHasImageData() || !b.qorHasImageData())
    return false;
  // A 127-pixel row takes 16 bytes, or 128 bits, leaving one pad bit that a byte comparison would
  // include.
  if (a.head.bitsPerPixel == 1) return rowsOf(a) == rowsOf(b);
  return std::equal(a.data.get(), a.data.get() + a.qorImageBytes(), b.data.get());
}

class RealFiles : public testing::Test {
 protected:
  // GoogleTest does not run a test body after a skip or fatal failure in SetUp, so the tests open
  // files without checking for the folder themselves.
  void SetUp() override { zftest::requireTestData(); }
};

}  // namespace

TEST_F(RealFiles, EveryBmpAndPpmLoadsOrIsRefusedCleanly) {
  int seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(testData())) {
    // The comparison is case-sensitive: a file ending in ".BMP" is passed over.
    const std::string ext = entry.path().extension().string();
    if (ext != ".bmp" && ext != ".ppm" && ext != ".pgm") continue;
    SCOPED_TRACE(entry.path().string());
    ++seen;
    Outcome outcome;
    if (ext == ".pgm") {
      testing::internal::CaptureStdout();
      // The PPM reader is called directly, so the refusal does not depend on how qorLoadImage
      // treats the extension.
      EXPECT_FALSE(qorLoadPPMFile(entry.path().string(), outcome.image));  // P5 is not read
      testing::internal::GetCapturedStdout();
      continue;
    }
    // GoogleTest allows one stdout capture at a time, so it must end before the next file. load
    // turns a QORException into text, which keeps such a refusal from jumping past the closing
    // call.
    testing::internal::CaptureStdout();
    outcome = load(entry.path());
    testing::internal::GetCapturedStdout();
    // Being refused is a valid outcome here; only images that did load have their header checked.
    if (outcome.image.qorHasImageData()) {
      const QORImageHead& h = outcome.image.head;
      EXPECT_GT(h.width, 0);
      EXPECT_GT(h.height, 0);
      // Rows are packed without the 4-byte alignment of BMP files: 127 pixels take (127 + 7) / 8 =
      // 16 bytes at 1 bit and 381 at 24 bits.
      EXPECT_EQ(h.bytesPerRow, h.bitsPerPixel == 1 ? (h.width + 7) / 8 : h.width * h.bitsPerPixel / 8);
    }
  }
  // Without this, a folder holding no matching file would pass with nothing tested.
  EXPECT_GT(seen, 0);
}

TEST_F(RealFiles, OutcomesOfNamedFiles) {
  const struct {
    const char* file;
    const char* expected;
  } kCases[] = {
      {"bmpsuite/g/pal1.bmp", "OK 1 127x64"},
      {"bmpsuite/g/pal4.bmp", "ERR 8"},
      {"bmpsuite/g/pal8.bmp", "OK 8 127x64"},
      {"bmpsuite/g/pal8w125.bmp", "OK 8 125x62"},
      {"bmpsuite/g/rgb24.bmp", "OK 24 127x64"},
      {"bmpsuite/g/rgb16.bmp", "NOIMAGE"},
      {"bmpsuite/g/rgb32.bmp", "NOIMAGE"},
      {"bmpsuite/g/pal8rle.bmp", "NOIMAGE"},     // compressed rows are refused
      {"bmpsuite/g/pal8os2.bmp", "NOIMAGE"},     // 12-byte header
      {"bmpsuite/q/pal8os2v2.bmp", "NOIMAGE"},   // 64-byte header
      {"bmpsuite/b/badheadersize.bmp", "NOIMAGE"},
      {"bmpsuite/b/badwidth.bmp", "NOIMAGE"},
      {"bmpsuite/b/badbitcount.bmp", "NOIMAGE"},
      {"bmpsuite/b/badpalettesize.bmp", "ERR 4"},
      {"bmpsuite/b/shortfile.bmp", "ERR 4"},
      {"bmpsuite/b/reallybig.bmp", "ERR 13"},
      {"image-rs/Bad_width.bmp", "ERR 13"},
      {"image-rs/Bad_height.bmp", "ERR 13"},
      {"image-rs/Bad_clrsUsed.bmp", "ERR 4"},
      {"go-image/bmp_4bpp.bmp", "ERR 8"},
      {"go-image/video-001.bmp", "OK 24 150x103"},
      {"libjpeg-turbo/testorig.ppm", "OK 24 227x149"},
      {"libtiff/rgb-3c-16b.ppm", "NOIMAGE"},  // maximum value 65535
      {"pillow/negative_size.ppm", "NOIMAGE"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    testing::internal::CaptureStdout();
    const Outcome outcome = load(testData() / c.file);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(outcome.text, c.expected);
  }
}

TEST_F(RealFiles, HeaderVariantsGiveTheSamePixels) {
  // The pairs with a TIFF partner compare two different readers, so a flipped row order or swapped
  // channels in just one of them would show up.
  const struct {
    const char* file;
    const char* same;
  } kCases[] = {
      {"bmpsuite/g/pal8-0.bmp", "bmpsuite/g/pal8.bmp"},  // colours-used 0: the offset finds the rows
      {"bmpsuite/g/pal8v4.bmp", "bmpsuite/g/pal8.bmp"},
      {"bmpsuite/g/pal8v5.bmp", "bmpsuite/g/pal8.bmp"},
      {"bmpsuite/g/pal8topdown.bmp", "bmpsuite/g/pal8.bmp"},
      {"bmpsuite/q/pal8offs.bmp", "bmpsuite/g/pal8.bmp"},
      {"bmpsuite/q/pal8oversizepal.bmp", "bmpsuite/g/pal8.bmp"},
      {"bmpsuite/g/pal1bg.bmp", "bmpsuite/g/pal1.bmp"},  // the palette is not applied
      {"bmpsuite/g/rgb24pal.bmp", "bmpsuite/g/rgb24.bmp"},
      {"bmpsuite/q/rgb24largepal.bmp", "bmpsuite/g/rgb24.bmp"},
      {"bmpsuite/q/rgb24prof.bmp", "bmpsuite/g/rgb24.bmp"},
      {"bmpsuite/q/rgb24lprof.bmp", "bmpsuite/g/rgb24.bmp"},
      {"go-image/video-001.bmp", "go-image/video-001.tiff"},
      {"libtiff/rgb-3c-8b.ppm", "libtiff/rgb-3c-8b.tiff"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    const Outcome a = load(testData() / c.file);
    const Outcome b = load(testData() / c.same);
    EXPECT_TRUE(samePixels(a.image, b.image)) << a.text << " against " << b.text;
  }
  // As palettes are not applied, pal1wb is expected to load as the exact complement of pal1.
  // Inverting may also change pad bits, which samePixels leaves out.
  QORImage inverse = load(testData() / "bmpsuite/g/pal1wb.bmp").image;
  inverse.qorInvert();
  EXPECT_TRUE(samePixels(inverse, load(testData() / "bmpsuite/g/pal1.bmp").image));
}

TEST_F(RealFiles, BmpPixelConventions) {
  const QORImage rgb = load(testData() / "bmpsuite/g/rgb24.bmp").image;
  ASSERT_TRUE(rgb.qorHasImageData());
  // 127 x 3 = 381, whereas the same row in the file is padded to 384 bytes.
  EXPECT_EQ(rgb.head.bytesPerRow, 381);
  const QORImage video = load(testData() / "go-image/video-001.bmp").image;
  // BMP headers give resolution in pixels per metre, and the number is kept in that unit: 2834 is
  // about 72 per inch.
  EXPECT_EQ(video.head.xResolution, 2834.0f);
  EXPECT_EQ(video.head.yResolution, 2834.0f);
  const QORImage nonsquare = load(testData() / "bmpsuite/g/pal8nonsquare.bmp").image;
  EXPECT_EQ(nonsquare.head.xResolution, nonsquare.head.yResolution);  // the vertical value for both
  // The first stored pixel of the file is the blue of the bottom-left pixel.
  std::FILE* f = std::fopen((testData() / "bmpsuite/g/rgb24.bmp").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The 14-byte file header and 40-byte info header put the first pixel at offset 54; the 3 extra
  // bytes are its blue, green and red.
  unsigned char header[54 + 3];
  ASSERT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
  std::fclose(f);
  // The file stores its bottom row first while the image in memory starts at the top, so the first
  // stored pixel belongs to the last row: 63 x 381 = 24003 bytes in.
  const uint8_t* bottomLeft = rgb.data.get() + (rgb.head.height - 1) * rgb.head.bytesPerRow;
  // Channel order is reversed on loading: blue, first in the file, becomes byte 2, and red, third
  // in the file, becomes byte 0.
  EXPECT_EQ(bottomLeft[2], header[54]);
  EXPECT_EQ(bottomLeft[0], header[56]);
}
