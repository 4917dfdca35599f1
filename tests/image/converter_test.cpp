/*
 * Checks the conversions between 1-bit, 8-bit and 24-bit images: pixel values, bit packing, header
 * fields and errors. There are two families. The methods of QORImageConverter return an image and
 * raise with a fixed message when they refuse, which raisedBy captures; the qorNew functions
 * return a pointer and give null for a refusal. Sources are drawn as rows of '#' and '.', or built
 * from raw values by the two helpers here where exact values near a threshold matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORImageConverter.h"
#include "image_fixtures.h"

using Rows = std::vector<std::string>;

namespace {

// colourPixels makes a one-row 24-bit image of kind 3 from red, green, blue triples.
QORImage colourPixels(std::initializer_list<std::array<uint8_t, 3>> pixels) {
  QORImage image(static_cast<int>(pixels.size()), 1, 24, true);
  // The kind matters: qorNewColor2Binary_threshold returns null for a 24-bit image whose kind is
  // Unset.
  image.head.imageKind = QORImageKind::Colour;
  uint8_t* p = image.data.get();
  for (const auto& px : pixels)
    for (uint8_t v : px) *p++ = v;
  return image;
}

// grayPixels makes a one-row 8-bit image from bytes.
QORImage grayPixels(std::initializer_list<uint8_t> bytes) {
  QORImage image(static_cast<int>(bytes.size()), 1, 8, true);
  std::copy(bytes.begin(), bytes.end(), image.data.get());
  return image;
}

}  // namespace

TEST(QORImageConverter, GrayWeighting) {
  // The weights are 299, 587 and 114 in 1000, and the fraction is cut off, not rounded: pure green
  // gives 255 * 587 / 1000 = 149.685 and so 149. They add up to 1000, which keeps white at 255.
  const QORImage gray = QORImageConverter::qorColor2Gray(
      colourPixels({{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}}));
  // 10, 20, 30: (2990 + 11740 + 3420) / 1000 = 18.15 -> 18.
  const uint8_t expected[] = {255, 76, 149, 29, 18};
  ASSERT_EQ(gray.head.bitsPerPixel, 8);
  EXPECT_TRUE(std::equal(expected, expected + 5, gray.data.get()));
  EXPECT_EQ(gray.head.xResolution, 0.0f);
  EXPECT_EQ(gray.head.resolutionInInches, 1);
}

TEST(QORImageConverter, Byte2BitThresholds) {
  // Set bits are white, the first pixel is the top bit, and the two pad bits stay 0. At 127 the
  // pixels give 001111, then 00, which is 0x3C; a value equal to the threshold is white.
  const QORImage gray = grayPixels({0, 126, 127, 128, 254, 255});
  const struct {
    int threshold;
    uint8_t bits;
  } kCases[] = {
      {0, 0xFC},    // everything white
      {127, 0x3C},  // 127 and above white
      {255, 0x04},  // only 255 stays white
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.threshold);
    const QORImage bits = QORImageConverter::qorByte2Bit(gray, c.threshold);
    EXPECT_EQ(bits.head.bitsPerPixel, 1);
    EXPECT_EQ(bits.data[0], c.bits);
  }
  // The text is compared whole, including the number after the class name, so changing the
  // converter's messages breaks these checks.
  EXPECT_EQ(raisedBy([&] { QORImageConverter::qorByte2Bit(gray, 256); }).message,
            "QORImageConverter:269: <QORImageConverter::qorByte2Bit()> threshold must between 0 "
            "and 255");
  EXPECT_EQ(raisedBy([&] { QORImageConverter::qorByte2Bit(gray, -1); }).message,
            "QORImageConverter:269: <QORImageConverter::qorByte2Bit()> threshold must between 0 "
            "and 255");
}

TEST(QORImageConverter, Byte2BitPacksRowsWithZeroPad) {
  QORImage gray = imageFromRows({"..........", "#########."});
  gray.head.xResolution = 300;
  gray.head.resolutionInInches = 0;
  const QORImage bits = QORImageConverter::qorByte2Bit(gray, 128);
  ASSERT_EQ(bits.head.bytesPerRow, 2);
  EXPECT_EQ(bits.data[0], 0xFF);
  EXPECT_EQ(bits.data[1], 0xC0);  // pixels 8 and 9 in the top bits, six low bits 0
  EXPECT_EQ(bits.data[2], 0x00);
  // Pixel 8 is black and pixel 9 white, so the second row's last byte is 01 followed by six pad
  // bits: 0x40.
  EXPECT_EQ(bits.data[3], 0x40);
  EXPECT_EQ(bits.head.xResolution, 300.0f);
  EXPECT_EQ(bits.head.resolutionInInches, 0);
}

TEST(QORImageConverter, WideningKeepsPixelsAndResolution) {
  QORImage bits = bitImageFromRows({"#.#.#.#.#.", "..........", "##########"});
  bits.head.xResolution = 200;
  bits.head.yResolution = 100;
  bits.head.resolutionInInches = 0;
  const Rows expected{"#.#.#.#.#.", "..........", "##########"};
  const QORImage bytes = QORImageConverter::qorBit2Byte(bits);
  const QORImage colour = QORImageConverter::qorBit2Color(bits);
  // Takes the widened 8-bit image as its source, so pixels and resolution pass through two
  // conversions here.
  const QORImage fromGray = QORImageConverter::qorGray2Color(bytes);
  for (const QORImage* image : {&bytes, &colour, &fromGray}) {
    EXPECT_EQ(rowsOf(*image), expected);
    EXPECT_EQ(image->head.xResolution, 200.0f);
    EXPECT_EQ(image->head.yResolution, 100.0f);
    EXPECT_EQ(image->head.resolutionInInches, 0);
  }
  EXPECT_EQ(bytes.head.bitsPerPixel, 8);
  EXPECT_EQ(colour.head.bitsPerPixel, 24);
  // A value other than 0 and 255 shows that the gray level is copied into the three channels
  // rather than turned into black or white.
  const QORImage grey = QORImageConverter::qorGray2Color(grayPixels({7}));
  EXPECT_EQ(grey.data[0], 7);
  EXPECT_EQ(grey.data[1], 7);
  EXPECT_EQ(grey.data[2], 7);
}

TEST(QORImageConverter, ConvertImageTable) {
  const QORImage bits = bitImageFromRows({"#.", ".#"});
  const QORImage gray = imageFromRows({"#.", ".#"});
  QORImage colour = colorImageFromRows({"#.", ".#"});
  // Set so that the copy check after the loop can tell that the header came along.
  colour.head.imageKind = QORImageKind::Colour;
  const struct {
    const QORImage* source;
    int kind;
    int bits;
  } kCases[] = {
      {&bits, 1, 1}, {&bits, 2, 8}, {&bits, 3, 24}, {&gray, 1, 1},   {&gray, 2, 8},
      {&gray, 3, 24}, {&colour, 1, 1}, {&colour, 2, 8}, {&colour, 3, 24},
  };
  // Nine cases pair each source depth with each target kind: kinds 1, 2 and 3 give 1, 8 and 24
  // bits. Pure black and white pixels survive all these paths, so one expected picture serves them
  // all.
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.source->head.bitsPerPixel << " -> kind " << c.kind);
    const QORImage converted = QORImageConverter::qorConvertImage(*c.source, c.kind);
    EXPECT_EQ(converted.head.bitsPerPixel, c.bits);
    EXPECT_EQ(rowsOf(converted), (Rows{"#.", ".#"}));
    const auto onHeap = qorNewConvertImage(c.source, c.kind);
    ASSERT_NE(onHeap, nullptr);
    EXPECT_EQ(rowsOf(*onHeap), (Rows{"#.", ".#"}));
  }
  // The same kind is an equal copy, header included.
  EXPECT_EQ(QORImageConverter::qorConvertImage(colour, 3).head.imageKind, QORImageKind::Colour);
  // Kind 1 from 8 bits cuts at 127.
  const QORImage cut = QORImageConverter::qorConvertImage(grayPixels({126, 127}), 1);
  EXPECT_EQ(cut.data[0], 0x40);
}

TEST(QORImageConverter, ConvertImageErrors) {
  const QORImage gray = imageFromRows({"#."});
  QORImage odd(2, 1, 16);
  // Two pixels of 16 bits take 4 bytes, set before the buffer is allocated. The buffer matters: an
  // image without one raises the data error checked below instead of a depth error.
  odd.head.bytesPerRow = 4;
  odd.qorAllocImageData();
  const struct {
    const QORImage* source;
    int kind;
    int code;
    const char* message;
  } kCases[] = {
      {&gray, 4, 11, "QORImageConverter:247: <QORImageConverter::qorConvertImage()> "
                     "QORImageConverter::qorConvertImage() Only Supports 1, 8 and 24 bit images!"},
      {&odd, 3, 3, "QORImageConverter:205: <QORImageConverter::qorConvertImage()> Not Yet Implemented!"},
      {&odd, 2, 3, "QORImageConverter:225: <QORImageConverter::qorConvertImage()> Not Yet Implemented!"},
      {&odd, 1, 11, "QORImageConverter:243: <QORImageConverter::qorConvertImage()> "
                    "QORImageConverter::qorConvertImage() Only supports Upscaling of images.!"},
  };
  // For the 16-bit source the code depends on the target: kinds 2 and 3 raise 3, while kind 1
  // raises 11.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    const RaisedError e = raisedBy([&] { QORImageConverter::qorConvertImage(*c.source, c.kind); });
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.message, c.message);
    // The heap variant meets the same inputs without raising; null is all that its caller learns.
    EXPECT_EQ(qorNewConvertImage(c.source, c.kind), nullptr);
  }
  EXPECT_EQ(raisedBy([] { QORImageConverter::qorConvertImage(QORImage(2, 2, 8), 2); }).message,
            "QORImageConverter:185: <QORImageConverter::qorConvertImage()> Image Data is NULL!");
  EXPECT_EQ(raisedBy([&] { QORImageConverter::qorBit2Byte(gray); }).message,
            "QORImageConverter:21: <QORImageConverter::qorBit2Byte()> Bit image expected in "
            "QORImage::qorBinary2Gray!");
  EXPECT_EQ(raisedBy([&] { QORImageConverter::qorColor2Gray(gray); }).message,
            "QORImageConverter:311: <QORImageConverter::qorColor2Gray()> A BYTE image expected in "
            "QORImage::qorColor2Gary!");
  EXPECT_EQ(raisedBy([] { QORImageConverter::qorGray2Color(QORImage(1, 1, 8)); }).message,
            "QORImageConverter:84: <QORImageConverter::qorGray2Color()> Image Data is NULL!");
}

TEST(QORImageConverter, ColourToBinaryByChannelThresholds) {
  const QORImage colour = colourPixels({{100, 200, 150}, {99, 255, 255}, {255, 99, 255},
                                        {255, 255, 99}, {100, 100, 100}});
  const QORImage bits =
      QORImageConverter::qorDownscaleColor2Binary_threshold(colour, 100, 100, 100);
  EXPECT_EQ(bits.head.bitsPerPixel, 1);
  // The three middle pixels have a single channel at 99, a different one in each. Pixels 0 and 4
  // pass, so bits 7 and 3 are set: 0x80 + 0x08.
  EXPECT_EQ(bits.data[0], 0x88);  // white only where all three channels reach 100
  const auto heap = qorNewColor2Binary_threshold(&colour, 100, 100, 100);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->data[0], 0x88);
  EXPECT_EQ(heap->head.binaryState, QORBinaryState::Binary);

  QORImage binaryKind = colour;
  binaryKind.head.imageKind = QORImageKind::Binary;
  EXPECT_EQ(raisedBy([&] {
              QORImageConverter::qorDownscaleColor2Binary_threshold(binaryKind, 1, 1, 1);
            }).message,
            "QORImageConverter:355: <QORImageConverter::qorDownscaleColor2Binary_threshold()> A "
            "Color image is expected in percentThresholdBinarization!!");
  QORImage unset = colour;
  unset.head.imageKind = QORImageKind::Unset;  // the raising variant reads any 24-bit image, the heap one refuses
  EXPECT_EQ(QORImageConverter::qorDownscaleColor2Binary_threshold(unset, 100, 100, 100).data[0],
            0x88);
  EXPECT_EQ(qorNewColor2Binary_threshold(&unset, 100, 100, 100), nullptr);
}

TEST(QORImageConverter, PercentThresholdFollowsPixelOrder) {
  // Channel 0 in order 20, 220, 100: low 20, high 220, threshold 120.
  // Channel 1 in order 220, 20, 100: 220 only lowers low, so high is 100 and threshold 60.
  // Channel 2 always 255: low stays 255, high becomes 255, threshold 255.
  const QORImage colour = colourPixels({{20, 220, 255}, {220, 20, 255}, {100, 100, 255},
                                        {120, 60, 255}, {119, 60, 255}, {120, 59, 255}});
  // The last three pixels lie inside the ranges already seen, so they do not move the thresholds:
  // pixel 3 sits exactly on them, pixel 4 is one short in channel 0 and pixel 5 one short in
  // channel 1. Pixel 3 is bit 4, which is 0x10.
  const QORImage bits = QORImageConverter::qorDownscaleColor2Binary_percentThreshold(colour, 0.5);
  EXPECT_EQ(bits.data[0], 0x10);  // only pixel 3 (120, 60, 255) meets every threshold
  const auto heap = qorNewColor2Binary_percentThreshold(&colour, 0.5);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->data[0], 0x10);

  for (double fraction : {-0.1, 1.5}) {
    SCOPED_TRACE(fraction);
    EXPECT_EQ(raisedBy([&] {
                QORImageConverter::qorDownscaleColor2Binary_percentThreshold(colour, fraction);
              }).message,
              "QORImageConverter:477: <QORImageConverter::qorDownscaleColor2Binary_"
              "percentThreshold()> Percentage must be from 0.0 to 1.0 !!");
    EXPECT_EQ(qorNewColor2Binary_percentThreshold(&colour, fraction), nullptr);
  }
}

// A null source, wrong depth, missing buffer, out-of-range threshold or channel, and unknown kind
// all end in null with no exception, so callers must test the pointer before use.
TEST(QORImageConverter, HeapFamilyRefusesQuietly) {
  const QORImage bits = bitImageFromRows({"#."});
  const QORImage gray = imageFromRows({"#."});
  const QORImage colour = colourPixels({{1, 2, 3}});
  const QORImage empty(2, 2, 8);
  EXPECT_EQ(qorNewBit2Byte(nullptr), nullptr);
  EXPECT_EQ(qorNewBit2Byte(&gray), nullptr);
  EXPECT_EQ(qorNewBit2Color(&gray), nullptr);
  EXPECT_EQ(qorNewGray2Color(&bits), nullptr);
  EXPECT_EQ(qorNewGray2Color(&empty), nullptr);
  EXPECT_EQ(qorNewByte2Bit(&gray, 256), nullptr);
  EXPECT_EQ(qorNewColor2Gray(&gray), nullptr);
  EXPECT_EQ(qorNewChannelImage(&colour, 3), nullptr);
  // The sizes agree here; the third image is refused for its depth of 1 bit.
  EXPECT_EQ(qorNewMergeChannels(&gray, &gray, &bits), nullptr);
  EXPECT_EQ(qorNewMergeChannels(&gray, &gray, &empty), nullptr);
  EXPECT_EQ(qorNewConvertImage(&empty, 2), nullptr);
  EXPECT_EQ(qorNewConvertImage(&gray, 0), nullptr);

  const auto widened = qorNewBit2Byte(&bits);
  ASSERT_NE(widened, nullptr);
  EXPECT_EQ(widened->head.binaryState, QORBinaryState::Binary);
  QORImage scanned = gray;
  scanned.head.xResolution = 300;
  const auto narrowed = qorNewByte2Bit(&scanned, 128);
  ASSERT_NE(narrowed, nullptr);
  EXPECT_EQ(narrowed->head.binaryState, QORBinaryState::Binary);
  // Unlike qorByte2Bit, which carries 300 over in the packing test, this variant leaves the
  // resolution at 0.
  EXPECT_EQ(narrowed->head.xResolution, 0.0f);
  const auto blue = qorNewChannelImage(&colour, 2);
  ASSERT_NE(blue, nullptr);
  // Channels count from 0, so channel 2 is the third byte of the pixel {1, 2, 3}.
  EXPECT_EQ(blue->data[0], 3);
}
