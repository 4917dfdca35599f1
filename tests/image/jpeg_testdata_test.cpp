// JPEG files written by other programs, read from the shared test-data folder (never copied into
// the repository). Skipped when the folder is missing, failed instead when CI is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "QORImage.h"
#include "QORJPEG.h"
#include "testdata_dir.h"

namespace {

class JpegTestData : public ::testing::Test {
 protected:
  void SetUp() override { zftest::requireTestData(); }
  std::string path(const char* file) const { return (zftest::testDataFolder() / file).string(); }
};

TEST_F(JpegTestData, OutcomeOfEveryFile) {
  const struct {
    const char* file;
    bool loads;
    int bitsPerPixel, width, height;
  } kFiles[] = {
      {"libjpeg-turbo/testorig.jpg", true, 24, 227, 149},
      {"libjpeg-turbo/testimgari.jpg", true, 24, 227, 149},  // arithmetic coding
      {"libjpeg-turbo/monkey12.jpg", false, 0, 0, 0},                 // 12-bit samples
      {"go-jpeg/video-001.jpeg", true, 24, 150, 103},
      {"go-jpeg/video-001.progressive.jpeg", true, 24, 150, 103},
      {"go-jpeg/video-001.progressive.truncated.jpeg", true, 24, 150, 103},
      {"go-jpeg/video-001.q50.410.jpeg", true, 24, 150, 103},
      {"go-jpeg/video-001.restart2.jpeg", true, 24, 150, 103},
      {"go-jpeg/video-001.rgb.jpeg", true, 24, 150, 103},
      {"go-jpeg/video-001.cmyk.jpeg", false, 0, 0, 0},  // four components are refused
      {"go-jpeg/video-005.gray.jpeg", true, 8, 150, 103},
      {"go-jpeg/video-005.gray.q50.2x2.progressive.jpeg", true, 8, 150, 103},
      {"pillow/hopper.jpg", true, 24, 128, 128},
      {"pillow/hopper_gray.jpg", true, 8, 128, 128},
      {"pillow/pil_sample_cmyk.jpg", false, 0, 0, 0},
      {"pillow/truncated_jpeg.jpg", true, 24, 100, 100},  // padded by libjpeg, with a warning
      {"image-rs/oss-fuzz-36829.jpeg", false, 0, 0, 0},            // invalid component id
  };
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.file);
    QORImage image;
    ASSERT_EQ(image.qorLoadImage(path(f.file)), f.loads);
    if (!f.loads) continue;
    EXPECT_EQ(image.head.bitsPerPixel, f.bitsPerPixel);
    EXPECT_EQ(image.head.channels, f.bitsPerPixel / 8);
    EXPECT_EQ(image.head.width, f.width);
    EXPECT_EQ(image.head.height, f.height);
    EXPECT_EQ(image.head.bytesPerRow, f.width * f.bitsPerPixel / 8);
  }
}

TEST_F(JpegTestData, HuffmanAndArithmeticCodingsAgree) {
  // Two lossy encodings of one picture: they differ by a level or so per byte, a decoding
  // that shifts rows or swaps channels by far more.
  QORImage huffman;
  QORImage arithmetic;
  ASSERT_TRUE(qorLoadJPEGFile(path("libjpeg-turbo/testorig.jpg"), huffman));
  ASSERT_TRUE(qorLoadJPEGFile(path("libjpeg-turbo/testimgari.jpg"), arithmetic));
  ASSERT_EQ(huffman.qorImageBytes(), arithmetic.qorImageBytes());
  double sum = 0;
  for (int64_t i = 0; i < huffman.qorImageBytes(); ++i)
    sum += std::abs(int{huffman.qorGetImageData()[i]} - int{arithmetic.qorGetImageData()[i]});
  EXPECT_LT(sum / static_cast<double>(huffman.qorImageBytes()), 2.0);
}

}  // namespace
