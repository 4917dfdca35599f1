// TIFF files written by other programs, read from the shared test-data folder (never copied into
// the repository). Skipped when the folder is missing, failed instead when CI is set. Each file
// either loads with the right header and pixels or is refused cleanly.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QORException.h"
#include "QORImage.h"
#include "QORTIFFImage.h"
#include "testdata_dir.h"

namespace {

enum class Outcome { Ok, Error, NoImage };

struct Expected {
  const char* file;
  int page;
  Outcome outcome;
  int value;  // bitsPerPixel for Ok, the error code for Error
  int width, height, bytesPerRow;
  float xResolution, yResolution;
  int inches;
};

// refused is a page that raises QORException with `code`.
constexpr Expected refused(const char* file, int page, int code) {
  return {file, page, Outcome::Error, code, 0, 0, 0, 0, 0, 0};
}
// noImage is a file that loads no image and raises nothing.
constexpr Expected noImage(const char* file) { return {file, 1, Outcome::NoImage, 0, 0, 0, 0, 0, 0, 0}; }

// load reads page 1 through QORImage::qorLoadImage (the extension dispatch) and later pages
// through QORTIFFImage.
bool load(const std::string& path, int page, QORImage& image) {
  if (page == 1) return image.qorLoadImage(path);
  image = QORTIFFImage::qorLoadImageAtPage(path, page);
  return image.qorHasImageData();
}

// bufferOf returns the pixel bytes; for 1-bit images the pad bits of each row are cleared, as
// decoders differ there.
std::vector<uint8_t> bufferOf(const QORImage& image) {
  std::vector<uint8_t> bytes(image.qorGetImageData(), image.qorGetImageData() + image.qorImageBytes());
  if (image.head.bitsPerPixel == 1 && image.head.width % 8 != 0) {
    const uint8_t mask = static_cast<uint8_t>(0xFF << (8 - image.head.width % 8));
    for (int y = 0; y < image.head.height; ++y) bytes[(y + 1) * image.head.bytesPerRow - 1] &= mask;
  }
  return bytes;
}

class TiffTestData : public ::testing::Test {
 protected:
  void SetUp() override { zftest::requireTestData(); }
  std::string path(const char* file) const { return (zftest::testDataFolder() / file).string(); }
  QORImage page1(const char* file) const {
    QORImage image;
    EXPECT_TRUE(image.qorLoadImage(path(file))) << file;
    return image;
  }
};

TEST_F(TiffTestData, OutcomeOfEveryFile) {
  const Outcome ok = Outcome::Ok;
  const Expected kFiles[] = {
      {"libtiff/miniswhite-1c-1b.tiff", 1, ok, 1, 157, 151, 20, 200, 200, 0},
      {"libtiff/minisblack-1c-8b.tiff", 1, ok, 8, 157, 151, 157, 200, 200, 0},
      refused("libtiff/minisblack-1c-16b.tiff", 1, 3),
      refused("libtiff/minisblack-2c-8b-alpha.tiff", 1, 3),
      // Indices of 1 and 4 bits go through the RGBA reader.
      {"libtiff/palette-1c-1b.tiff", 1, ok, 24, 157, 151, 471, 200, 200, 0},
      {"libtiff/palette-1c-4b.tiff", 1, ok, 24, 157, 151, 471, 200, 200, 0},
      {"libtiff/palette-1c-8b.tiff", 1, ok, 24, 157, 151, 471, 200, 200, 0},
      {"libtiff/rgb-3c-8b.tiff", 1, ok, 24, 157, 151, 471, 200, 200, 0},
      {"libtiff/32bpp-None.tiff", 1, ok, 24, 162, 20, 486, 72.009f, 72.009f, 1},
      noImage("libtiff/quad-tile.jpg.tiff"),
      noImage("libtiff/logluv-3c-16b.tiff"),
      {"libtiff/lzw-single-strip.tiff", 1, ok, 1, 7795, 3122, 975, 400, 400, 1},
      {"libtiff/testfax4.tiff", 1, ok, 1, 2453, 3369, 307, 300, 300, 1},
      {"libtiff/deflate-last-strip-extra-data.tiff", 1, ok, 8, 500, 500, 500, 200, 200, 0},
      // Tiled 8-bit pages load through the tile interface; SubIFDs are not pages.
      {"libtiff/tiff_with_subifd_chain.tif", 1, ok, 8, 1024, 512, 1024, 200, 200, 0},
      {"libtiff/tiff_with_subifd_chain.tif", 2, ok, 8, 1024, 512, 1024, 200, 200, 0},
      refused("libtiff/tiff_with_subifd_chain.tif", 3, 15),
      {"libtiff/test_two_ifds.tif", 1, ok, 8, 1, 1, 1, 200, 200, 0},
      {"libtiff/test_two_ifds.tif", 2, ok, 8, 1, 1, 1, 200, 200, 0},
      refused("libtiff/test_two_ifds.tif", 3, 15),
      {"libtiff/test_ifd_loop_to_self.tif", 1, ok, 8, 20, 20, 20, 200, 200, 0},
      refused("libtiff/test_ifd_loop_to_self.tif", 2, 15),
      {"libtiff/test_ifd_loop_to_first.tif", 2, ok, 8, 1, 1, 1, 200, 200, 0},
      refused("libtiff/test_ifd_loop_to_first.tif", 3, 15),
      refused("libtiff/test_float64_predictor2_le_lzw.tif", 1, 3),
      {"go-image/bw-uncompressed.tiff", 1, ok, 1, 153, 55, 20, 72, 72, 1},
      {"go-image/bw-gopher_ccittGroup3.tiff", 1, ok, 1, 153, 55, 20, 72, 72, 1},
      {"go-image/video-001.tiff", 1, ok, 24, 150, 103, 450, 72, 72, 0},
      {"go-image/video-001-tile-64x64.tiff", 1, ok, 24, 150, 103, 450, 72, 72, 0},
      {"go-image/video-001-16bit.tiff", 1, ok, 24, 150, 103, 450, 72, 72, 0},
      {"go-image/video-001-gray.tiff", 1, ok, 8, 150, 103, 150, 72, 72, 0},
      {"go-image/video-001-paletted.tiff", 1, ok, 24, 150, 103, 450, 72, 72, 0},
      {"go-image/no_rps.tiff", 1, ok, 24, 16, 15, 48, 72, 72, 0},
      // Unreadable resolution tags count as absent.
      {"go-image/invalid-palette-ref.tiff", 1, ok, 8, 150, 103, 150, 200, 200, 0},
      {"image-tiff/seq-1c-1b-fax3-71f6a21a.tiff", 1, ok, 1, 16, 16, 2, 200, 200, 0},
      {"image-tiff/seq-1c-8b-bigtiff-20f3db0c.tiff", 1, ok, 8, 16, 16, 16, 200, 200, 0},
      {"image-tiff/seq-1c-8b-tiled-20f3db0c.tiff", 1, ok, 8, 16, 16, 16, 200, 200, 0},
      {"image-tiff/seq-1c-8b-multipage-adeefdcc.tiff", 3, ok, 8, 16, 16, 16, 200, 200, 0},
      refused("image-tiff/seq-1c-8b-multipage-adeefdcc.tiff", 4, 15),
      // 24-bit gray, white is zero: the RGBA reader cannot decode it, which is a read error.
      refused("image-tiff/seq-1c-24b-miniswhite-072a9dc9.tiff", 1, 4),
      {"image-tiff/seq-3c-8b-tiled-8743c999.tiff", 1, ok, 24, 16, 16, 48, 200, 200, 0},
      refused("gm-depth/flower-minisblack-02.tif", 1, 3),
      {"gm-depth/flower-minisblack-08.tif", 1, ok, 8, 73, 43, 73, 72, 72, 1},
      refused("gm-depth/flower-minisblack-24.tif", 1, 4),
      refused("gm-depth/flower-minisblack-32.tif", 1, 4),
      {"gm-depth/flower-palette-02.tif", 1, ok, 24, 73, 43, 219, 72, 72, 1},
      {"gm-depth/flower-palette-08.tif", 1, ok, 24, 73, 43, 219, 72, 72, 1},
      // 16-bit indices: the RGBA reader refuses them.
      refused("gm-depth/flower-palette-16.tif", 1, 4),
      {"gm-depth/flower-rgb-contig-16.tif", 1, ok, 24, 73, 43, 219, 72, 72, 1},
      refused("gm-depth/flower-rgb-contig-10.tif", 1, 3),
      {"gm-depth/flower-rgb-planar-08.tif", 1, ok, 24, 73, 43, 219, 72, 72, 1},
      noImage("gm-depth/flower-separated-contig-08.tif"),
      {"leptonica/minisblack.tif", 1, ok, 1, 100, 150, 13, 300, 300, 1},
      {"leptonica/jpeg-coded.tif", 1, ok, 8, 640, 400, 640, 72, 72, 1},
      {"pillow/g4-multi.tiff", 3, ok, 1, 3307, 4677, 414, 400, 400, 1},
      refused("pillow/g4-multi.tiff", 4, 15),
      {"pillow/total-pages-zero.tif", 2, ok, 1, 1728, 2156, 216, 204, 196, 1},
      {"pillow/compression.tif", 1, ok, 1, 10, 10, 2, 100, 100, 0},
      {"pillow/compression.tif", 2, ok, 8, 10, 10, 10, 100, 100, 0},
      // 1-bit palette pages, XResolution present with value 0.
      {"pillow/multipage.tiff", 1, ok, 24, 10, 10, 30, 0, 0, 0},
      {"pillow/multipage.tiff", 3, ok, 24, 20, 20, 60, 0, 0, 0},
      refused("pillow/multipage_single_frame_loop.tiff", 2, 15),
      {"pillow/hopper_g4.tif", 1, ok, 1, 128, 128, 16, 95, 95, 1},
      {"pillow/hopper_lzw.tif", 1, ok, 24, 128, 128, 384, 95, 95, 1},
      {"pillow/hopper_jpg.tif", 1, ok, 24, 128, 128, 384, 96, 96, 1},
      refused("pillow/hopper4I.tif", 1, 3),
      refused("pillow/10ct_32bit_128.tiff", 1, 12),
      // 8-bit indices with a second sample per pixel: through the RGBA reader.
      {"pillow/rdf.tif", 1, ok, 24, 518, 556, 1554, 72, 72, 0},
      refused("pillow/libtiff_segfault.tif", 1, 3),
      noImage("pillow/oom-225817ca0f8c663be7ab4b9e717b02c661e66834.tif"),
      noImage("pillow/seek_too_large.tif"),
      {"pillow/issue_2278.tif", 1, ok, 1, 640, 480, 80, 200, 200, 1},
  };
  for (const Expected& e : kFiles) {
    SCOPED_TRACE(std::string(e.file) + " page " + std::to_string(e.page));
    QORImage image;
    try {
      const bool loaded = load(path(e.file), e.page, image);
      ASSERT_NE(e.outcome, Outcome::Error) << "loaded instead of raising " << e.value;
      ASSERT_EQ(loaded, e.outcome == Outcome::Ok);
      if (!loaded) continue;
      EXPECT_EQ(image.head.bitsPerPixel, e.value);
      EXPECT_EQ(image.head.width, e.width);
      EXPECT_EQ(image.head.height, e.height);
      EXPECT_EQ(image.head.bytesPerRow, e.bytesPerRow);
      EXPECT_FLOAT_EQ(image.head.xResolution, e.xResolution);
      EXPECT_FLOAT_EQ(image.head.yResolution, e.yResolution);
      EXPECT_EQ(image.head.resolutionInInches, e.inches);
    } catch (const QORException& x) {
      EXPECT_EQ(e.outcome, Outcome::Error) << x.what();
      EXPECT_EQ(x.qorGetErrorCode(), e.value) << x.what();
    }
  }
}

TEST_F(TiffTestData, SamePictureInDifferentForms) {
  const struct {
    const char* name;
    std::vector<const char*> files;
  } kGroups[] = {
      // Black is zero, white is zero and white-is-zero Group 3 of one 16 x 16 picture.
      {"1-bit photometric forms",
       {"image-tiff/seq-1c-1b-71f6a21a.tiff", "image-tiff/seq-1c-1b-miniswhite-71f6a21a.tiff",
        "image-tiff/seq-1c-1b-fax3-71f6a21a.tiff"}},
      {"8-bit containers, codecs, strips and tiles",
       {"image-tiff/seq-1c-8b-bigendian-20f3db0c.tiff", "image-tiff/seq-1c-8b-bigtiff-20f3db0c.tiff",
        "image-tiff/seq-1c-8b-lzw-20f3db0c.tiff", "image-tiff/seq-1c-8b-packbits-20f3db0c.tiff",
        "image-tiff/seq-1c-8b-deflate-20f3db0c.tiff", "image-tiff/seq-1c-8b-multistrip-20f3db0c.tiff",
        "image-tiff/seq-1c-8b-tiled-20f3db0c.tiff"}},
      {"RGB strips and tiles",
       {"image-tiff/seq-3c-8b-bigendian-8743c999.tiff", "image-tiff/seq-3c-8b-tiled-8743c999.tiff"}},
      {"1-bit codecs (pad bits masked)",
       {"go-image/bw-uncompressed.tiff", "go-image/bw-packbits.tiff", "go-image/bw-deflate.tiff",
        "go-image/bw-gopher_ccittGroup3.tiff", "go-image/bw-gopher_ccittGroup4.tiff"}},
      {"Group 4, black is zero and white is zero",
       {"leptonica/minisblack.tif", "leptonica/miniswhite.tif"}},
      {"RGB deflate strip and 64 x 64 tiles", {"go-image/video-001.tiff", "go-image/video-001-tile-64x64.tiff"}},
  };
  for (const auto& group : kGroups) {
    SCOPED_TRACE(group.name);
    const std::vector<uint8_t> first = bufferOf(page1(group.files[0]));
    ASSERT_FALSE(first.empty());
    for (size_t i = 1; i < group.files.size(); ++i) {
      SCOPED_TRACE(group.files[i]);
      EXPECT_EQ(bufferOf(page1(group.files[i])), first);
    }
  }
}

TEST_F(TiffTestData, KnownPixels) {
  // A white-is-zero fax page is complemented: most of it reads as white paper (bit 1).
  const QORImage fax = page1("libtiff/testfax4.tiff");
  ASSERT_TRUE(fax.qorHasImageData());
  int64_t whiteBits = 0;
  for (int64_t i = 0; i < fax.qorImageBytes(); ++i) whiteBits += __builtin_popcount(fax.qorGetImageData()[i]);
  EXPECT_GT(whiteBits, fax.qorImageBytes() * 8 * 8 / 10);

  // Palette pages against the RGB page of the same picture: the palettes are quantised, so the
  // pixels agree on average only (measured: 3.0 levels for 8-bit indices, 11.0 for 4-bit ones
  // read through the RGBA reader). A wrong map scaling or row order gives far more.
  const QORImage rgb = page1("gm-depth/flower-rgb-contig-08.tif");
  const struct {
    const char* file;
    double maxMean;
  } kPalettes[] = {
      {"gm-depth/flower-palette-08.tif", 5.0},
      {"gm-depth/flower-palette-04.tif", 15.0},
  };
  for (const auto& c : kPalettes) {
    SCOPED_TRACE(c.file);
    const QORImage palette = page1(c.file);
    ASSERT_EQ(palette.qorImageBytes(), rgb.qorImageBytes());
    double sum = 0;
    for (int64_t i = 0; i < rgb.qorImageBytes(); ++i)
      sum += std::abs(int{palette.qorGetImageData()[i]} - int{rgb.qorGetImageData()[i]});
    EXPECT_LT(sum / static_cast<double>(rgb.qorImageBytes()), c.maxMean);
  }
}

}  // namespace
