// Small files whose headers claim huge pages: each is refused with its own error before the
// page is allocated, so that the program reading it stays small. The files are read by the
// built `zoneforge -bin`, and its peak resident memory is what the kernel recorded for it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "cli_harness.h"
#include "hand_built_tiff.h"

namespace {

// kPeakLimitKiB is the memory a refused file may leave the program holding at its peak.
constexpr long kPeakLimitKiB = 100 * 1024;

std::string le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// bmpBytes is a BMP with the 40-byte header, no palette, and `pixels` as its rows.
std::string bmpBytes(int32_t width, int32_t height, uint16_t bits, const std::string& pixels) {
  const std::string info = le32(40) + le32(static_cast<uint32_t>(width)) +
                           le32(static_cast<uint32_t>(height)) + le16(1) + le16(bits) + le32(0) +
                           le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
  return "BM" + le32(static_cast<uint32_t>(54 + pixels.size())) + le32(0) + le32(54) + info + pixels;
}

// jpegClaiming is a 16 x 16 colour JPEG made by libjpeg whose frame header is patched to claim
// width x height. A progressive one is cut after its first scan: libjpeg pads what is missing,
// so it would decode in full, keeping the whole picture's coefficients while it does.
std::string jpegClaiming(uint16_t width, uint16_t height, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = 16;
  info.image_height = 16;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(16 * 3, 200);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);

  const size_t frame = bytes.find(progressive ? "\xFF\xC2" : "\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  if (frame == std::string::npos) return bytes;
  bytes[frame + 5] = static_cast<char>(height >> 8), bytes[frame + 6] = static_cast<char>(height & 0xFF);
  bytes[frame + 7] = static_cast<char>(width >> 8), bytes[frame + 8] = static_cast<char>(width & 0xFF);
  if (progressive) bytes.resize(bytes.find("\xFF\xDA", bytes.find("\xFF\xDA") + 2));
  return bytes;
}

TEST(ClaimedSize, SmallFilesClaimingHugePagesFailSmall) {
  const std::string kStripRead =
      "QORTIFFImage:187: <QORTIFFImage::qorLoadImage()> Read error on input strip\n";
  const struct {
    const char* name;
    const char* file;
    std::string bytes;
    std::string out;
    std::string errEnd;  // what standard error ends with (libtiff may warn before it)
  } kCases[] = {
      // libtiff cuts the one uncompressed strip into strips of one row (of two for 1 bit); the
      // file ends where strip 1 (strip 4) would start: its 30000 bytes follow a 122-byte head.
      {"TIFF, uncompressed 8-bit 30000 x 30000 in 30 KB", "in.tif",
       handBuiltTiffBytes({30000, 30000, 8, 1, 1, 1, std::string(30000, '\x80')}), "",
       "QORTIFFImage: Strip 1 needs 30000 decoded bytes; the 0 bytes the file holds for it "
       "cannot give them.\n" + kStripRead},
      {"TIFF, uncompressed 1-bit 30000 x 30000 in 30 KB", "in.tif",
       handBuiltTiffBytes({30000, 30000, 1, 1, 0, 1, std::string(30000, '\x80')}), "",
       "QORTIFFImage: Strip 4 needs 7500 decoded bytes; the 0 bytes the file holds for it "
       "cannot give them.\n" + kStripRead},
      {"TIFF, LZW 8-bit 30000 x 30000 in 30 KB", "in.tif",
       handBuiltTiffBytes({30000, 30000, 8, 1, 1, 5, std::string(30000, '\x80')}), "",
       "QORTIFFImage: Strip 0 needs 900000000 decoded bytes; the 30000 bytes the file holds "
       "for it cannot give them.\n" + kStripRead},
      // Group 4 spends at least one bit on a row: 64 bytes hold at most 512 rows.
      {"TIFF, Group 4 30000 x 30000 in 64 bytes", "in.tif",
       handBuiltTiffBytes({30000, 30000, 1, 1, 0, 4, std::string(64, '\0')}), "",
       "QORTIFFImage: Strip 0 needs 112500000 decoded bytes; the 64 bytes the file holds for it "
       "cannot give them.\n" + kStripRead},
      // Through libtiff's RGBA reader, whose raster is 4 bytes a pixel.
      {"TIFF, uncompressed RGB 10000 x 10000 in 30 KB", "in.tif",
       handBuiltTiffBytes({10000, 10000, 8, 3, 2, 1, std::string(30000, '\x80')}), "",
       "QORTIFFImage: Strip 1 needs 30000 decoded bytes; the 0 bytes the file holds for it "
       "cannot give them.\n" + kStripRead},
      // Strip 1 starts 16000 bytes into the 30000 after the head and the colour map.
      {"TIFF, 8-bit palette 16000 x 16000 in 30 KB", "in.tif",
       handBuiltTiffBytes({16000, 16000, 8, 1, 3, 1, std::string(30000, '\x01')}), "",
       "QORTIFFImage: Strip 1 needs 16000 decoded bytes; the 14000 bytes the file holds for it "
       "cannot give them.\n"
       "QORTIFFImage:243: <QORTIFFImage::qorLoadImage()> Read error on input strip\n"},
      {"BMP, 8-bit 30000 x 30000 in 30 KB", "in.bmp",
       bmpBytes(30000, 30000, 8, std::string(30000, '\x80')), "",
       "QORBMPImage:234: <QORBMPImage::qorLoadImage()> Unknow File Format\n"},
      // 30001 bytes: row 0 and the blue byte of row 1's pixel 2000 are there, its green is not.
      {"BMP, 24-bit 8000 x 8000 in 30 KB", "in.bmp",
       bmpBytes(8000, 8000, 24, std::string(30001, '\x80')), "",
       "QORBMPImage:297: ,QORBMPImage::qorLoadImage()> Unknow File Format\n"},
      {"PPM, 30000 x 30000 in 30 KB", "in.ppm",
       "P6\n30000 30000\n255\n" + std::string(30000, '\x80'), "Format is not PPM\n",
       "cannot read image: in.ppm\n"},
      {"JPEG, 30000 x 30000 in a few hundred bytes", "in.jpg", jpegClaiming(30000, 30000, false), "",
       "cannot read image: in.jpg\n"},
      // 66 MB of pixels and as much again of coefficients, from a file of a few hundred bytes.
      {"JPEG, progressive 4700 x 4700 in a few hundred bytes", "in.jpg", jpegClaiming(4700, 4700, true),
       "", "cannot read image: in.jpg\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    zftest::TempDir dir;
    zftest::writeFile(dir.file(c.file), c.bytes);
    const zftest::RunResult r =
        zftest::runProgram(zftest::zoneforgeExe(), {"-bin", c.file, "out.bmp"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    ASSERT_GE(r.err.size(), c.errEnd.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - c.errEnd.size()), c.errEnd) << r.err;
    EXPECT_LT(r.peakKiB, kPeakLimitKiB);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.bmp")));
  }
}

}  // namespace
