// Reading and writing JPEG files: depths, quality, bad files that must fail without ending the
// process.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "QORJPEG.h"
#include "cli_harness.h"
#include "image_fixtures.h"

namespace {

// blockImage makes a width x height image of `channels` bytes per pixel whose 8 x 8 blocks are
// flat (value from the block position and channel), so that JPEG at quality 95 keeps every
// pixel within a few levels.
QORImage blockImage(int width, int height, int channels) {
  QORImage image(width, height, channels == 3 ? 24 : 8, true);
  uint8_t* p = image.qorGetImageData();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c)
        p[(y * width + x) * channels + c] = static_cast<uint8_t>(((x / 16) * 60 + (y / 16) * 90 + c * 70) % 256);
  return image;
}

// maxDifference compares two images of blockImage's layout away from the block edges, where
// chroma upsampling blends neighbouring blocks.
int maxDifference(const QORImage& a, const QORImage& b) {
  int worst = 0;
  const int channels = a.head.bitsPerPixel / 8;
  for (int y = 0; y < a.head.height; ++y)
    for (int x = 0; x < a.head.width; ++x) {
      if (x % 16 < 2 || x % 16 > 13 || y % 16 < 2 || y % 16 > 13) continue;
      for (int c = 0; c < channels; ++c) {
        const int64_t i = (int64_t{y} * a.head.width + x) * channels + c;
        worst = std::max(worst, std::abs(int{a.qorGetImageData()[i]} - int{b.qorGetImageData()[i]}));
      }
    }
  return worst;
}

std::string readAll(const std::filesystem::path& path) { return zftest::readFile(path); }

// writeCmykJpeg writes a 4-component JPEG with libjpeg directly.
void writeCmykJpeg(const std::string& path) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_stdio_dest(&info, file);
  info.image_width = 8;
  info.image_height = 8;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(8 * 4, 100);
  JSAMPROW rows[1] = {row.data()};
  while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

TEST(JpegFile, RoundTripsByDepth) {
  zftest::TempDir dir;
  const struct {
    const char* name;
    QORImage image;
    int bitsPerPixel;
    int channels;
  } kCases[] = {
      {"gray", blockImage(40, 24, 1), 8, 1},
      {"colour", blockImage(40, 24, 3), 24, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("out.jpg").string();
    ASSERT_TRUE(qorSaveJPEGFile(path, c.image));
    QORImage back;
    back.head.imageKind = 9;  // qorLoadJPEGFile leaves imageKind and resolutions alone
    back.head.xResolution = 5;
    ASSERT_TRUE(qorLoadJPEGFile(path, back));
    EXPECT_EQ(back.head.width, 40);
    EXPECT_EQ(back.head.height, 24);
    EXPECT_EQ(back.head.bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(back.head.channels, c.channels);
    EXPECT_EQ(back.head.bytesPerRow, 40 * c.channels);
    EXPECT_EQ(back.head.imageKind, 9);
    EXPECT_EQ(back.head.xResolution, 5);
    EXPECT_LE(maxDifference(back, c.image), 4);
  }
}

TEST(JpegFile, BitImageIsWrittenAsGrayOfZeroAnd255) {
  zftest::TempDir dir;
  const std::string path = dir.file("bits.jpg").string();
  // 16 x 16 with the left half black: flat 8 x 8 blocks.
  std::vector<std::string> rows(16, std::string(8, '#') + std::string(8, '.'));
  QORImage bits = bitImageFromRows({rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7],
                                    rows[8], rows[9], rows[10], rows[11], rows[12], rows[13], rows[14], rows[15]});
  ASSERT_TRUE(qorSaveJPEGFile(path, bits));
  QORImage back;
  ASSERT_TRUE(qorLoadJPEGFile(path, back));
  EXPECT_EQ(back.head.bitsPerPixel, 8);
  EXPECT_EQ(back.head.channels, 1);
  EXPECT_LE(back.qorGetImageData()[0], 2);
  EXPECT_GE(back.qorGetImageData()[15], 253);
}

TEST(JpegFile, WritesQuality95) {
  zftest::TempDir dir;
  const auto path = dir.file("q.jpg");
  ASSERT_TRUE(qorSaveJPEGFile(path.string(), blockImage(16, 16, 1)));
  const std::string bytes = readAll(path);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xD8\xFF\xE0", 4));  // start of image, JFIF
  // The luminance table: quality 95 scales the standard table by 10 %, so its first entry 16
  // becomes (16 * 10 + 50) / 100 = 2 and its last, 99, becomes 10.
  const size_t dqt = bytes.find("\xFF\xDB", 2);
  ASSERT_NE(dqt, std::string::npos);
  ASSERT_GE(bytes.size(), dqt + 5 + 64);
  EXPECT_EQ(bytes[dqt + 4], 0);  // 8-bit table 0
  EXPECT_EQ(bytes[dqt + 5], 2);
  EXPECT_EQ(bytes[dqt + 5 + 63], 10);
}

TEST(JpegFile, BadFilesReadAsFalse) {
  zftest::TempDir dir;
  const auto good = dir.file("good.jpg");
  ASSERT_TRUE(qorSaveJPEGFile(good.string(), blockImage(64, 64, 3)));
  const std::string bytes = readAll(good);
  const size_t sof = bytes.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  std::string huge = bytes;  // 60000 x 60000 claimed by a file of a few kilobytes
  huge[sof + 5] = char(0xEA), huge[sof + 6] = char(0x60), huge[sof + 7] = char(0xEA), huge[sof + 8] = char(0x60);
  std::string large = bytes;  // 5000 x 5000 x 3: 75 MB claimed by a file of a few kilobytes
  large[sof + 5] = char(0x13), large[sof + 6] = char(0x88), large[sof + 7] = char(0x13), large[sof + 8] = char(0x88);
  const auto cmyk = dir.file("cmyk.jpg");
  writeCmykJpeg(cmyk.string());
  const struct {
    const char* name;
    std::string content;  // empty: the file does not exist
  } kCases[] = {
      {"missing file", ""},
      {"not a JPEG", "P6\n1 1\n255\n\x01\x02\x03"},
      {"cut inside the header", bytes.substr(0, sof + 4)},
      {"huge claimed size", huge},
      {"large claimed size, tiny file", large},
      {"four components", readAll(cmyk)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto path = dir.file("bad.jpg");
    std::filesystem::remove(path);
    if (!c.content.empty()) zftest::writeFile(path, c.content);
    QORImage image(3, 3, 8, true);
    EXPECT_FALSE(qorLoadJPEGFile(path.string(), image));
  }
  // Data cut in the scan is padded by libjpeg (it warns) and still loads.
  const size_t sos = bytes.find("\xFF\xDA");
  ASSERT_NE(sos, std::string::npos);
  const auto cut = dir.file("cut.jpg");
  zftest::writeFile(cut, bytes.substr(0, sos + (bytes.size() - sos) / 2));
  QORImage image;
  EXPECT_TRUE(qorLoadJPEGFile(cut.string(), image));
  EXPECT_EQ(image.head.width, 64);
}

TEST(JpegFile, WriteFailures) {
  zftest::TempDir dir;
  const auto path = dir.file("none.jpg");
  EXPECT_EQ(raisedBy([&] { qorSaveJPEGFile(path.string(), QORImage(4, 4, 8)); }).message,
            "QORImage:374: <QORIMage::qorGetSafeImageData()> Image Data is NULL!");
  // Zero width: nothing written.
  QORImage empty(4, 4, 8, true);
  empty.head.width = 0;
  EXPECT_FALSE(qorSaveJPEGFile(path.string(), empty));
  EXPECT_FALSE(std::filesystem::exists(path));
  // A folder that does not exist: false, no message, no exception.
  EXPECT_FALSE(qorSaveJPEGFile(dir.file("no/such/folder.jpg").string(), imageFromRows({"#."})));
}

}  // namespace
