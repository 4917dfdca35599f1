/*
 * Pins down the behaviour of the image class: header values per depth, pixel access, cropping,
 * channel split and merge, copying, and loading and saving by extension. Images are mostly built
 * from text rows, where '#' is black (0) and '.' is white, and turned back into rows for
 * comparison. Errors are caught with raisedBy and compared by code or by full message. Several
 * tests set header fields by hand to reach one particular check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QORImage.h"
#include "cli_harness.h"
#include "image_fixtures.h"

using Rows = std::vector<std::string>;

TEST(QORImage, NewImageHeaderPerDepth) {
  const struct {
    int width, bits, bytesPerRow, channels;
  } kCases[] = {
      {9, 1, 2, 1},  // nine pixels need a second byte
      {8, 1, 1, 1},
      {5, 8, 5, 1},
      {5, 24, 15, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.bits);
    // The last argument asks for a pixel buffer, which starts out as 255 in every byte, pad bits
    // included. Without it the image is only a header.
    QORImage image(c.width, 3, c.bits, true);
    EXPECT_EQ(image.head.bytesPerRow, c.bytesPerRow);
    EXPECT_EQ(image.head.channels, c.channels);
    EXPECT_EQ(image.head.imageKind, QORImageKind::Unset);
    EXPECT_EQ(image.head.resolutionInInches, 1);
    ASSERT_TRUE(image.qorHasImageData());
    for (int64_t i = 0; i < image.qorImageBytes(); ++i) ASSERT_EQ(image.data[i], 255);
  }
  // A zero width leaves nothing to allocate, so the image has no buffer even though one was asked
  // for.
  QORImage noPixels(0, 4, 8, true);
  EXPECT_FALSE(noPixels.qorHasImageData());
}

TEST(QORImage, BitPixelsAreMostSignificantFirst) {
  QORImage image(9, 2, 1, true);
  EXPECT_EQ(image.qorGetPixelValue(8, 1), 1);
  image.qorSetPixel(8, 1, 0);
  EXPECT_EQ(image.qorGetPixelValue(8, 1), 0);
  // Rows of nine pixels take two bytes, so (8, 1) lies in byte 1 * 2 + 8 / 8 = 3. Clearing its top
  // bit turns 0xFF into 0x7F and leaves the pad bits set.
  EXPECT_EQ(image.data[3], 0x7F);  // x = 8 is the top bit of the row's second byte
  image.qorSetPixel(0, 0, 0);
  EXPECT_EQ(image.data[0], 0x7F);
  // In a 1-bit image a nonzero value such as 200 sets the bit, and it reads back as 1.
  image.qorSetPixel(0, 0, 200);
  EXPECT_EQ(image.qorGetPixelValue(0, 0), 1);
  EXPECT_EQ(image.data[0], 0xFF);

  QORImage gray = imageFromRows({"#.", ".."});
  gray.qorSetPixel(1, 1, 17);
  EXPECT_EQ(gray.qorGetPixelValue(1, 1), 17);
  EXPECT_EQ(gray.qorGetPixelValue(0, 0), 0);
}

TEST(QORImage, PixelAccessErrors) {
  // Three arguments give a header of 4 x 4 without pixels, so the coordinates used below are
  // inside and only the missing buffer can be the cause.
  QORImage empty(4, 4, 8);
  QORImage gray = imageFromRows({"..", ".."});
  QORImage colour = colorImageFromRows({".."});
  colour.head.imageKind = QORImageKind::Colour;
  const struct {
    const char* name;
    std::function<void()> action;
    int code;
    const char* message;
  } kCases[] = {
      {"set without buffer", [&] { empty.qorSetPixel(0, 0, 1); }, 5,
       "QORImage:479: <QORImage::qorSetPixel()> Image data is null!!"},
      {"set on colour", [&] { colour.qorSetPixel(0, 0, 1); }, 7,
       "QORImage:484: <QORImage::qorSetPixel()> Binary or Gray Scale FORMAT is needed in qorSetPixel"},
      {"set outside", [&] { gray.qorSetPixel(2, 0, 1); }, 7,
       "QORImage:492: <QORImage::qorSetPixel()> Out Of Bound!!"},
      {"get on colour", [&] { colour.qorGetPixelValue(0, 0); }, 7,
       "QORImage:517: <QORImage::qorGetPixelValue()> Binary or Gray Scale FORMAT is needed in qorGetPixelScale"},
      {"get without buffer", [&] { empty.qorGetPixelValue(0, 0); }, 5,
       "QORImage:522: <QORImage::qorGetPixelValue()> Image data is null!!"},
      {"get at -1", [&] { gray.qorGetPixelValue(-1, 0); }, 7,
       "QORImage:526: <QORImage::qorGetPixelValue()> Out Of Bound!!"},
      {"get below", [&] { gray.qorGetPixelValue(0, 2); }, 7,
       "QORImage:526: <QORImage::qorGetPixelValue()> Out Of Bound!!"},
      {"safe copy without buffer", [&] { empty.qorGetSafeImageData(); }, 5,
       "QORImage:374: <QORIMage::qorGetSafeImageData()> Image Data is NULL!"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const RaisedError e = raisedBy(c.action);
    EXPECT_EQ(e.code, c.code);
    // The number after the file name is part of the expected text, so a throw that reports another
    // line fails here.
    EXPECT_EQ(e.message, c.message);
  }
}

TEST(QORImage, ColorPixelIgnoresWhatItCannotDraw) {
  QORImage colour(2, 2, 24, true);
  colour.qorSetColorPixel(1, 1, 1, 2, 3);
  // Pixel (1, 1) of a two-pixel-wide colour image starts at byte (1 * 2 + 1) * 3 = 9.
  EXPECT_EQ(colour.data[9], 1);
  EXPECT_EQ(colour.data[10], 2);
  EXPECT_EQ(colour.data[11], 3);
  colour.qorSetColorPixel(2, 0, 0, 0, 0);   // outside: nothing
  colour.qorSetColorPixel(-1, 0, 0, 0, 0);
  QORImage gray = imageFromRows({"..", ".."});
  gray.qorSetColorPixel(0, 0, 0, 0, 0);     // not 3-channel: nothing
  EXPECT_EQ(rowsOf(gray), (Rows{"..", ".."}));
  // The drawn pixel (1, 2, 3) is neither black nor white, which rowsOf shows as '?'. The other
  // three must still be white after the ignored calls.
  EXPECT_EQ(rowsOf(colour), (Rows{"..", ".?"}));
}

TEST(QORImage, SubImageKeepsPixelsInEveryDepth) {
  const QORImage bits = bitImageFromRows({"#.#.#.#.#.#", "..##..##..#", "#########.."});
  const QORImage crop = bits.qorSubImage(3, 1, 8, 2);
  EXPECT_EQ(crop.head.bitsPerPixel, 1);
  EXPECT_EQ(rowsOf(crop), (Rows{"#..##..#", "######.."}));
  // The first row "#..##..#" has 0 for '#' and 1 for '.', giving 01100110, or 0x66. Starting at x
  // = 3 forces the bits to be shifted across byte borders.
  EXPECT_EQ(crop.data[0], 0x66);

  const QORImage odd = bits.qorSubImage(1, 0, 9, 1);  // pad bits of the result are 0
  // The ninth pixel, x = 9 of the source, is white and takes the top bit of the second byte. The
  // other seven bits are padding and must not carry over the neighbouring source pixel.
  EXPECT_EQ(odd.data[1], 0x80);

  // Every offset and width of a 1-bit row wider than a word: the pixels of the crop, pad bits
  // 0 up to the end of the row's bytes.
  const std::string pattern = "#.##...#.####..#.#...##.#.##....###.#..#";
  // The second row is the first one reversed, so reading the wrong row gives a different pattern.
  const QORImage wide = bitImageFromRows({pattern, std::string(pattern.rbegin(), pattern.rend())});
  // With 40 pixels per row this tries 40 * 41 / 2 = 820 crops, from single pixels up to the whole
  // row.
  for (int x = 0; x < static_cast<int>(pattern.size()); ++x) {
    for (int w = 1; x + w <= static_cast<int>(pattern.size()); ++w) {
      SCOPED_TRACE(std::to_string(x) + " " + std::to_string(w));
      const QORImage part = wide.qorSubImage(x, 0, w, 2);
      EXPECT_EQ(rowsOf(part), (Rows{pattern.substr(x, w),
                                    std::string(pattern.rbegin(), pattern.rend()).substr(x, w)}));
      for (int row = 0; row < 2; ++row) {
        const uint8_t* bytes = part.data.get() + row * part.head.bytesPerRow;
        // Only a width that is not a multiple of 8 has a partly used byte. For w = 9 the mask is
        // 0xFF >> 1 = 0x7F, which covers the seven pad bits of byte 1. For w = 40 that index would
        // already be past the row.
        if (w % 8 != 0) {
          EXPECT_EQ(bytes[w / 8] & (0xFF >> (w % 8)), 0);
        }
        // Covers whole bytes after the last used one, should the row be longer than (w + 7) / 8
        // bytes.
        for (int b = (w + 7) / 8; b < part.head.bytesPerRow; ++b) EXPECT_EQ(bytes[b], 0);
      }
    }
  }

  const QORImage gray = imageFromRows({"#..", ".#.", "..#"});
  EXPECT_EQ(rowsOf(gray.qorSubImage(1, 1, 2, 2)), (Rows{"#.", ".#"}));

  QORImage colour = colorImageFromRows({"#..", ".#.", "..#"});
  colour.head.imageKind = QORImageKind::Colour;
  colour.head.xResolution = 300;
  const QORImage colourCrop = colour.qorSubImage(0, 1, 3, 2);
  EXPECT_EQ(rowsOf(colourCrop), (Rows{".#.", "..#"}));
  EXPECT_EQ(colourCrop.head.imageKind, QORImageKind::Colour);
  // A crop keeps the image kind but not the resolution, which goes back to 0.
  EXPECT_EQ(colourCrop.head.xResolution, 0.0f);
}

TEST(QORImage, SubImageRectangleMustLieInside) {
  const QORImage gray = imageFromRows({"...", "..."});
  // The full rectangle is allowed; -1 is what raisedBy gives when nothing was thrown.
  EXPECT_EQ(raisedBy([&] { gray.qorSubImage(0, 0, 3, 2); }).code, -1);
  const struct {
    // One column too far, one row too far, a negative origin, a negative width, and an x for which
    // x + w does not fit in an int. The last one must be refused without relying on that sum.
    int x, y, w, h;
  } kOutside[] = {{1, 0, 3, 2}, {0, 1, 3, 2}, {-1, 0, 1, 1}, {0, 0, -1, 1}, {2147483647, 0, 2, 1}};
  for (const auto& r : kOutside) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.w << "x" << r.h);
    EXPECT_EQ(raisedBy([&] { gray.qorSubImage(r.x, r.y, r.w, r.h); }).message,
              "QORImage:615: <QORImage::qorSubImage()> Out Of Bounds!! Sub-image must have "
              "coordinates within the larger image");
  }
  EXPECT_EQ(raisedBy([&] { QORImage(4, 4, 8).qorSubImage(0, 0, 1, 1); }).message,
            "QORImage:610: <QORImage::qorSubImage()> Image Data is NULL!");
  QORImage odd(4, 4, 16);
  // Four pixels of 16 bits need 8 bytes. The row size is set by hand before allocating, so that a
  // buffer exists and the call gets past the missing-data check to the depth check.
  odd.head.bytesPerRow = 8;
  odd.qorAllocImageData();
  EXPECT_EQ(raisedBy([&] { odd.qorSubImage(0, 0, 1, 1); }).message,
            "QORImage:651: <QORImage::SubImage()> only supports 1, 8, and 24 bits");
  const QORImage colour = colorImageFromRows({"."});
  EXPECT_EQ(raisedBy([&] { colour.qorSubByteImage(0, 0, 1, 1); }).message,
            "QORImage:582: <QORImage::qorSubByteImage()> A BYTE image expected in "
            "QORImage::qorGray2Binary!");
}

TEST(QORImage, ChannelsSplitAndMerge) {
  QORImage colour(2, 1, 24, true);
  const uint8_t pixels[] = {10, 20, 30, 40, 50, 60};
  std::copy(pixels, pixels + 6, colour.data.get());
  // Channel 1 takes the second byte of each pixel: 20 from (10, 20, 30) and 50 from (40, 50, 60).
  const QORImage green = colour.qorGetChannelImage(1);
  EXPECT_EQ(green.head.bitsPerPixel, 8);
  EXPECT_EQ(green.data[0], 20);
  EXPECT_EQ(green.data[1], 50);

  // Passing channels 2, 1, 0 swaps the outer bytes, so (10, 20, 30) becomes (30, 20, 10). An
  // argument order mixed up inside the merge would show.
  const QORImage merged = QORImage::qorMergeChannelImage(colour.qorGetChannelImage(2), green,
                                                         colour.qorGetChannelImage(0));
  const uint8_t expected[] = {30, 20, 10, 60, 50, 40};
  EXPECT_TRUE(std::equal(expected, expected + 6, merged.data.get()));

  for (int channel : {3, -1})
    EXPECT_EQ(raisedBy([&] { colour.qorGetChannelImage(channel); }).message,
              "QORImage:2160: <QORImage::qorGetChannelImage()> channel is out of bounary in "
              "QORImage::qorGetChannel!");
  EXPECT_EQ(raisedBy([&] { green.qorGetChannelImage(0); }).message,
            "QORImage:2157: <QORImage::qorGetChannelImage()> Color image expected in "
            "QORImage::qorGetChannel!");
  // One pixel wide and two high, against two wide and one high: the pixel counts agree, so
  // comparing sizes in bytes alone would not catch it.
  const QORImage tall = imageFromRows({".", "."});
  EXPECT_EQ(raisedBy([&] { QORImage::qorMergeChannelImage(green, green, tall); }).message,
            "QORImage:2201: <QORImage::qorMergeChannelImage()> The dimensions of all three input "
            "images should be same in QORImage::qorMergeChannelImage!");
  EXPECT_EQ(raisedBy([&] { QORImage::qorMergeChannelImage(green, colour, green); }).message,
            "QORImage:2191: <QORImage::qorMergeChannelImage()> Byte image expected in "
            "QORImage::qorMergeChannelImage!");
  // An input without pixels is refused rather than read.
  EXPECT_EQ(raisedBy([&] { QORImage::qorMergeChannelImage(green, QORImage(2, 1, 8), green); }).message,
            "QORImage:2205: <QORImage::qorMergeChannelImage()> Image Data is NULL!");
}

TEST(QORImage, BinaryTest) {
  EXPECT_TRUE(imageFromRows({"#.", ".#"}).qorIsBinary());
  QORImage gray = imageFromRows({"#.", ".#"});
  // A single byte other than 0 or 255 is enough to make a gray image not binary, even one as close
  // as 254.
  gray.data[3] = 254;
  EXPECT_FALSE(gray.qorIsBinary());
  gray.head.binaryState = QORBinaryState::Binary;  // the cached answer wins
  EXPECT_TRUE(gray.qorIsBinary());
  EXPECT_TRUE(bitImageFromRows({"#."}).qorIsBinary());
  EXPECT_FALSE(colorImageFromRows({"#."}).qorIsBinary());
  // Without pixels there is nothing to examine, and the answer is false.
  EXPECT_FALSE(QORImage(2, 2, 8).qorIsBinary());
}

TEST(QORImage, CopyAssignCloneInvert) {
  QORImage source = imageFromRows({"#.", ".#"});
  source.head.imageKind = QORImageKind::Gray;
  source.head.xResolution = 300;
  source.head.binaryState = QORBinaryState::Binary;
  QORImage copy(source);
  EXPECT_EQ(rowsOf(copy), rowsOf(source));
  // The copy owns a buffer of its own; sharing one would let a change to either image show in the
  // other.
  EXPECT_NE(copy.data.get(), source.data.get());
  EXPECT_EQ(copy.head.imageKind, QORImageKind::Gray);
  EXPECT_EQ(copy.head.xResolution, 300.0f);
  EXPECT_EQ(copy.head.binaryState, QORBinaryState::Binary);
  // The alias makes the next line a self-assignment, which must keep the pixels. Releasing the old
  // buffer before reading the source would lose them.
  const QORImage& same = copy;
  copy = same;
  EXPECT_EQ(rowsOf(copy), rowsOf(source));
  // Assigning an image without pixels has to drop the old 2 x 2 buffer, or the new 3 x 3 header
  // would describe the wrong data.
  copy = QORImage(3, 3, 8);
  EXPECT_FALSE(copy.qorHasImageData());
  EXPECT_EQ(copy.head.width, 3);

  // Unlike the copy constructor, qorClone resets the image kind and resolution, while pixels and
  // binary state are carried over.
  const auto clone = source.qorClone();
  EXPECT_EQ(rowsOf(*clone), rowsOf(source));
  EXPECT_EQ(clone->head.imageKind, QORImageKind::Unset);
  EXPECT_EQ(clone->head.xResolution, 0.0f);
  EXPECT_EQ(clone->head.binaryState, QORBinaryState::Binary);

  source.qorInvert();
  EXPECT_EQ(rowsOf(source), (Rows{".#", "#."}));
}

TEST(QORImage, FileFormatByExactExtension) {
  zftest::TempDir dir;
  QORImage image = imageFromRows({"#.", ".#"});
  const struct {
    const char* name;
    bool known;
  } kCases[] = {
      {"a.bmp", true}, {"a.BMP", true}, {"a.Bmp", true}, {"a.ppm", true}, {"a.Ppm", true},
      {"a.PPM", true}, {"a.bMp", false}, {"a.xyz", false}, {"noext", false}, {"a.", false},
      {"a.bmpx", false}, {"a.bmp.txt", false}, {"x.bmp", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name).string();
    // An unknown extension makes saving return false without creating a file. Loading must then
    // fail too, while a known one has to work in both directions.
    EXPECT_EQ(image.qorSaveImage(path), c.known);
    EXPECT_EQ(std::filesystem::exists(path), c.known);
    QORImage loaded;
    EXPECT_EQ(loaded.qorLoadImage(path), c.known);
  }
  // TIFF and JPEG spellings reach their codecs; a mixed case that is not listed does not.
  for (const char* name : {"p.TIF", "p.Tiff", "p.jpg", "p.JPEG"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(image.qorSaveImage(dir.file(name).string()));
    QORImage loaded;
    EXPECT_TRUE(loaded.qorLoadImage(dir.file(name).string()));
  }
  // The copy holds the bytes of a TIFF that has just loaded, so only the spelling of its name can
  // make loading fail.
  std::filesystem::copy_file(dir.file("p.TIF"), dir.file("p.TIf"));
  QORImage loaded;
  EXPECT_FALSE(loaded.qorLoadImage(dir.file("p.TIf").string()));
  // Checked before the save as well, so that the check after it can only be about what the save
  // did.
  EXPECT_FALSE(std::filesystem::exists(dir.file("q.xyz")));
  EXPECT_FALSE(image.qorSaveImage(dir.file("q.xyz").string()));
  EXPECT_FALSE(std::filesystem::exists(dir.file("q.xyz")));
}

TEST(QORImage, LoadSetsBinaryStateAndReleasesOldPixels) {
  zftest::TempDir dir;
  imageFromRows({"#.", ".#"}).qorSaveImage(dir.file("b.bmp").string());
  // Starts with a 3 x 1 image so that the load has to replace both the size and the pixels.
  QORImage loaded = imageFromRows({"###"});
  ASSERT_TRUE(loaded.qorLoadImage(dir.file("b.bmp").string()));
  EXPECT_EQ(loaded.head.binaryState, QORBinaryState::Binary);
  EXPECT_EQ(rowsOf(loaded), (Rows{"#.", ".#"}));
  // A failed load also discards the earlier pixels: after false the image is empty and no longer
  // holds the previous picture.
  EXPECT_FALSE(loaded.qorLoadImage(dir.file("missing.bmp").string()));
  EXPECT_FALSE(loaded.qorHasImageData());
  // The constructor has no return value to report a missing file. The image it leaves behind is
  // marked NotBinary, not Unknown.
  const QORImage viaPath(dir.file("missing.bmp").string());
  EXPECT_EQ(viaPath.head.binaryState, QORBinaryState::NotBinary);
}
