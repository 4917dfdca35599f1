/*
 * Checks reading and writing of BMP images, and the file stream beneath them, against bytes
 * spelled out by hand. Most reading tests describe a file as a BmpLayout, turn it into bytes with
 * bmpBytes and pass them to loadBytes, which goes through a real file and returns the image, the
 * success flag and the raised error together. Pixels are compared as text rows in which '#' is
 * black and '.' is white. Error messages are compared in full, including the number after
 * "QORBMPImage:", so a change to either the text or the number breaks these tests. StringStream
 * feeds the reader from memory, for cuts that show up only while rows are being read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "QORBMPImage.h"
#include "QORFileBasedIO.h"
#include "cli_harness.h"
#include "image_fixtures.h"

using Rows = std::vector<std::string>;

namespace {

// Both helpers put the low byte first, as BMP stores its integers, whatever the byte order of the
// machine: le16(40) gives 28 00 in hex.
std::string le16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string le32(uint32_t v) { return le16(static_cast<uint16_t>(v)) + le16(static_cast<uint16_t>(v >> 16)); }

// BmpLayout describes a hand-made BMP file; offset -1 means directly after the palette.
struct BmpLayout {
  int32_t headerSize = 40;
  // Width and height are signed because the tests also write zero and negative sizes; a negative
  // height marks rows stored top first.
  int32_t width = 2;
  int32_t height = 2;
  int16_t bits = 8;
  uint32_t coloursUsed = 0;
  // Wider than the 32-bit field in the file, so that -1 can mean "not set" without taking away a
  // value the field could hold.
  int64_t offset = -1;
  int32_t compression = 0;
  int32_t perMetre = 0;
  std::string palette = "";  // bytes between the header and `offset`
  std::string pixels = "";
};

// Joins the 14-byte file header, the info header, the palette and the pixels without checking that
// they agree, so a layout can contradict itself. With the defaults and no palette the rows start
// at 14 + 40 = 54.
std::string bmpBytes(const BmpLayout& s) {
  std::string header = le32(static_cast<uint32_t>(s.headerSize)) + le32(static_cast<uint32_t>(s.width)) +
                       le32(static_cast<uint32_t>(s.height)) + le16(1) +
                       le16(static_cast<uint16_t>(s.bits)) + le32(static_cast<uint32_t>(s.compression)) +
                       le32(0) + le32(static_cast<uint32_t>(s.perMetre)) +
                       le32(static_cast<uint32_t>(s.perMetre)) + le32(s.coloursUsed) + le32(0);
  // Forty bytes are the least written, even when headerSize says 12; only the size field changes
  // then. A 108-byte header gets 68 zero bytes after the known fields.
  header.resize(static_cast<size_t>(std::max(s.headerSize, 40)), '\0');
  const uint32_t offset =
      s.offset >= 0 ? static_cast<uint32_t>(s.offset) : static_cast<uint32_t>(14 + header.size() + s.palette.size());
  const std::string body = header + s.palette + s.pixels;
  // The size field counts the bytes really present, so a layout with too few pixels still states
  // its own true length.
  return "BM" + le32(static_cast<uint32_t>(14 + body.size())) + le32(0) + le32(offset) + body;
}

// loadBytes writes `bytes` as a .bmp file and loads it.
struct Loaded {
  bool ok = false;
  QORImage image;
  RaisedError error;
};
// If the load raises, the assignment inside the lambda is not reached and ok keeps its initial
// false; callers look at error to tell a raise from a plain false.
Loaded loadBytes(const std::string& bytes) {
  zftest::TempDir dir;
  zftest::writeFile(dir.file("in.bmp"), bytes);
  Loaded result;
  result.error = raisedBy([&] { result.ok = result.image.qorLoadImage(dir.file("in.bmp").string()); });
  return result;
}

// grayPalette makes `entries` palette entries whose bytes are 7, never a pixel value below.
std::string junkPalette(int entries) { return std::string(static_cast<size_t>(4 * entries), '\x07'); }

// Rows of an 8-bit 2 x 2 picture "#." / ".#" stored bottom first with 2 pad bytes per row.
const std::string kPixels8 = std::string("\xFF\x00\x00\x00", 4) + std::string("\x00\xFF\x00\x00", 4);

}  // namespace

// Nine pixels need 2 bytes, padded to 4, so two rows take 8 and the file 14 + 40 + 8 + 8 = 70. A
// set bit is white: the all-white bottom row is FF 80, with the 7 unused bits zero. The resolution
// 2834.9 is cut, not rounded, to 2834, which is 0B12 in hex.
TEST(QORBMPImage, WritesOneBitFileByteForByte) {
  QORImage image = bitImageFromRows({"#.#.#.#.#", "........."});
  image.head.xResolution = 2834.9f;
  image.head.yResolution = 2834.0f;
  zftest::TempDir dir;
  ASSERT_TRUE(image.qorSaveImage(dir.file("a.bmp").string()));
  // The explicit length 70 is needed because the literal holds zero bytes, at which a plain
  // conversion to std::string would stop.
  const std::string expected = std::string(
      "BM" "\x46\x00\x00\x00" "\x00\x00\x00\x00" "\x3E\x00\x00\x00"  // size 70, offset 62
      "\x28\x00\x00\x00" "\x09\x00\x00\x00" "\x02\x00\x00\x00" "\x01\x00" "\x01\x00"
      "\x00\x00\x00\x00" "\x08\x00\x00\x00" "\x12\x0B\x00\x00" "\x12\x0B\x00\x00"
      "\x02\x00\x00\x00" "\x00\x00\x00\x00"
      "\x00\x00\x00\x00" "\xFF\xFF\xFF\xFF"                           // palette
      "\xFF\x80\x00\x00" "\x55\x00\x00\x00",                          // bottom row first
      70);
  EXPECT_EQ(zftest::readFile(dir.file("a.bmp")), expected);
  const Loaded back = loadBytes(expected);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(rowsOf(back.image), (Rows{"#.#.#.#.#", "........."}));
  EXPECT_EQ(back.image.head.xResolution, 0.0f);  // 1-bit files keep no resolution
}

// The gray file has 14 + 40 + 4 * 256 = 1078 bytes before its rows, and all four bytes of palette
// entry i equal i. The colour file has no palette; its 6-byte rows are padded to 8, each pixel is
// turned from red, green, blue to blue, green, red, and the bottom row comes first, so 7 8 9 is
// stored as 9 8 7.
TEST(QORBMPImage, WritesGrayAndColourLayouts) {
  zftest::TempDir dir;
  QORImage gray(4, 3, 8, true);
  for (int i = 0; i < 12; ++i) gray.data[i] = static_cast<uint8_t>(i * 20);
  gray.qorSaveImage(dir.file("g.bmp").string());
  const std::string g = zftest::readFile(dir.file("g.bmp"));
  ASSERT_EQ(g.size(), 1078u + 4 * 3);  // width 4: no pad
  EXPECT_EQ(g.substr(2, 4), le32(1090));
  EXPECT_EQ(g.substr(10, 4), le32(1078));
  EXPECT_EQ(g.substr(46, 4), le32(256));
  EXPECT_EQ(g.substr(54 + 4 * 200, 4), "\xC8\xC8\xC8\xC8");
  EXPECT_EQ(g.substr(1078, 4), std::string("\xA0\xB4\xC8\xDC"));  // bottom row (160..220)

  QORImage colour(2, 2, 24, true);
  const uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::copy(pixels, pixels + 12, colour.data.get());
  colour.qorSaveImage(dir.file("c.bmp").string());
  const std::string c = zftest::readFile(dir.file("c.bmp"));
  ASSERT_EQ(c.size(), 54u + 2 * 8);
  EXPECT_EQ(c.substr(10, 4), le32(54));
  EXPECT_EQ(c.substr(54), std::string("\x09\x08\x07\x0C\x0B\x0A\x00\x00\x03\x02\x01\x06\x05\x04\x00\x00", 16));
}

TEST(QORBMPImage, WritesHeaderOnlyWhenThereAreNoRowsToWrite) {
  zftest::TempDir dir;
  QORImage deep(3, 2, 16);
  deep.head.bytesPerRow = 6;
  deep.qorAllocImageData();
  deep.qorSaveImage(dir.file("d.bmp").string());
  const std::string d = zftest::readFile(dir.file("d.bmp"));
  ASSERT_EQ(d.size(), 54u);  // no palette, no rows
  // The size field still counts the rows that are not written: 3 pixels of 2 bytes are 6, padded
  // to 8, times 2 rows is 16.
  EXPECT_EQ(d.substr(2, 4), le32(54 + 16));
  EXPECT_EQ(d.substr(28, 2), le16(16));

  QORImage(3, 2, 8).qorSaveImage(dir.file("e.bmp").string());  // no buffer: header and palette
  EXPECT_EQ(zftest::readFile(dir.file("e.bmp")).size(), 1078u);
}

TEST(QORBMPImage, RoundTripsEveryDepthAndWidth) {
  zftest::TempDir dir;
  for (int bits : {1, 8, 24}) {
    // These widths vary the row padding: at 8 bits they leave 3, 1, 3, 0, 3 and 3 pad bytes. At 1
    // bit, width 8 fills its last byte while 9 and 17 use a single bit of it.
    for (int width : {1, 3, 5, 8, 9, 17}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, width " << width);
      QORImage image(width, 3, bits, true);
      // Since 37 is odd, any 256 neighbouring bytes all differ, so a shifted row or swapped colour
      // bytes cannot pass unnoticed.
      for (int64_t i = 0; i < image.qorImageBytes(); ++i) image.data[i] = static_cast<uint8_t>(i * 37 + 11);
      // The mask keeps the used high bits of each row's last byte. Width 9 shifts by 7 and keeps
      // 80 in hex, one bit; width 8 would shift by 8, which the outer % 8 turns into 0, keeping
      // the whole byte.
      if (bits == 1)  // pad bits carry no meaning: keep them 0 for the comparison
        for (int y = 0; y < 3; ++y) image.data[y * image.head.bytesPerRow + image.head.bytesPerRow - 1] &=
            static_cast<uint8_t>(0xFF << ((8 - width % 8) % 8));
      // Only yResolution is set, and the loaded xResolution is compared with it below.
      image.head.yResolution = 3937;
      const std::string path = dir.file("r.bmp").string();
      image.qorSaveImage(path);
      QORImage back;
      ASSERT_TRUE(back.qorLoadImage(path));
      EXPECT_EQ(back.head.bitsPerPixel, bits);
      EXPECT_EQ(back.head.width, width);
      // Must stop the test on a mismatch, because std::equal below reads as many bytes from back
      // as image has.
      ASSERT_EQ(back.qorImageBytes(), image.qorImageBytes());
      EXPECT_TRUE(std::equal(image.data.get(), image.data.get() + image.qorImageBytes(), back.data.get()));
      EXPECT_EQ(back.head.xResolution, bits == 1 ? 0.0f : 3937.0f);
    }
  }
}

// Almost all cases hold the same picture and differ in where the rows lie. With coloursUsed 0 the
// palette length is not stated, so both offset 54 (no palette) and 54 + 1024 (256 entries) have to
// be followed. An offset that cannot be right gives way to the palette end: with two entries that
// is 54 + 8 = 62, used in place of 20 or 5000. The gap case puts five more bytes there and is
// found at 67.
TEST(QORBMPImage, ReadsHeaderVariantsAndPixelOffset) {
  const struct {
    const char* name;
    BmpLayout layout;
    Rows expected;
  } kCases[] = {
      {"plain 8-bit", {.pixels = kPixels8}, {"#.", ".#"}},
      {"palette present, colours-used 0: offset field finds the rows",
       {.offset = 54 + 1024, .palette = junkPalette(256), .pixels = kPixels8}, {"#.", ".#"}},
      {"offset field before the palette end: rows follow the palette",
       {.coloursUsed = 2, .offset = 20, .palette = junkPalette(2), .pixels = kPixels8}, {"#.", ".#"}},
      {"offset field beyond the file: rows follow the palette",
       {.coloursUsed = 2, .offset = 5000, .palette = junkPalette(2), .pixels = kPixels8}, {"#.", ".#"}},
      {"gap between palette and rows",
       {.coloursUsed = 2, .offset = 54 + 8 + 5, .palette = junkPalette(2) + "\x07\x07\x07\x07\x07",
        .pixels = kPixels8}, {"#.", ".#"}},
      {"108-byte header", {.headerSize = 108, .coloursUsed = 1, .palette = junkPalette(1), .pixels = kPixels8},
       {"#.", ".#"}},
      {"124-byte header", {.headerSize = 124, .offset = 138 + 16, .palette = junkPalette(4), .pixels = kPixels8},
       {"#.", ".#"}},
      {"negative height: rows top first", {.height = -2, .pixels = kPixels8}, {".#", "#."}},
      {"last row without its pad", {.pixels = kPixels8.substr(0, 6)}, {"#.", ".#"}},
      {"1-bit", {.width = 3, .bits = 1, .coloursUsed = 2, .palette = junkPalette(2),
                 .pixels = std::string("\xA0\x00\x00\x00\x40\x00\x00\x00", 8)}, {"#.#", ".#."}},
      {"24-bit", {.width = 1, .bits = 24, .pixels = std::string("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8)},
       {".", "#"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = loadBytes(bmpBytes(c.layout));
    // Comes before the assertion on ok so that a failing case prints the raised text before the
    // test stops.
    EXPECT_EQ(loaded.error.message, "");
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(rowsOf(loaded.image), c.expected);
  }
}

// These files are turned down with code -1 and no image, unlike the 4-bit file in the next test,
// which raises code 8. The lowest height is a case of its own because its negation, 2147483648,
// does not fit in 32 signed bits.
TEST(QORBMPImage, UnsupportedContentLoadsNoImage) {
  const struct {
    const char* name;
    BmpLayout layout;
  } kCases[] = {
      {"16 bits", {.bits = 16, .pixels = std::string(16, '\0')}},
      {"32 bits", {.bits = 32, .pixels = std::string(16, '\0')}},
      {"2 bits", {.bits = 2, .pixels = std::string(16, '\0')}},
      {"12-byte header", {.headerSize = 12, .pixels = kPixels8}},
      {"64-byte header", {.headerSize = 64, .pixels = kPixels8}},
      {"compressed rows", {.compression = 1, .pixels = kPixels8}},
      {"width 0", {.width = 0, .pixels = kPixels8}},
      {"negative width", {.width = -127, .pixels = kPixels8}},
      {"height 0", {.height = 0, .pixels = kPixels8}},
      {"lowest height", {.height = INT32_MIN, .pixels = kPixels8}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = loadBytes(bmpBytes(c.layout));
    EXPECT_EQ(loaded.error.code, -1) << loaded.error.message;
    EXPECT_FALSE(loaded.ok);
    EXPECT_FALSE(loaded.image.qorHasImageData());
  }
  // Thirty bytes are the file header and 16 bytes of the info header: the cut falls right after
  // the bits field, before the compression field.
  const Loaded shortHeader = loadBytes(bmpBytes({}).substr(0, 30));
  EXPECT_FALSE(shortHeader.ok);
  EXPECT_EQ(shortHeader.error.code, -1);
}

// Code 4 stands with files that end too early, 8 with the unsupported depth and 13 with sizes no
// buffer can hold. The shortfalls are plain sums: 100 x 100 at 8 bits needs 10000 bytes and gets
// 5000; at 1 bit a row is 13 bytes padded to 16, so 1600 are needed and 500 given. The huge colour
// count would take about 17 GB of palette entries.
TEST(QORBMPImage, BadFilesRaiseBeforeAllocating) {
  const std::string unknown = "<QORBMPImage::qorLoadImage()> Unknow File Format";
  const std::string noMemory =
      "<QORBMPImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image";
  const struct {
    const char* name;
    BmpLayout layout;
    int code;
    std::string message;
  } kCases[] = {
      {"4 bits", {.bits = 4, .pixels = kPixels8}, 8,
       "QORBMPImage:185: <QORBMPImage::qorLoadImage()> QORBMP does not  support 4 bits"},
      {"palette longer than the file", {.coloursUsed = 0xFF000006u, .pixels = kPixels8}, 4,
       "QORBMPImage:113: " + unknown},
      {"palette cut after the first byte of an entry", {.coloursUsed = 3, .palette = junkPalette(2) + "\x07"},
       4, "QORBMPImage:118: " + unknown},
      {"8-bit rows cut short", {.width = 100, .height = 100, .pixels = std::string(5000, '\0')}, 4,
       "QORBMPImage:234: " + unknown},
      {"1-bit rows cut short", {.width = 100, .height = 100, .bits = 1, .pixels = std::string(500, '\0')}, 4,
       "QORBMPImage:167: " + unknown},
      // 500 bytes of 300-byte rows: the file ends at byte 200 of row 1, a red byte.
      {"24-bit rows cut short", {.width = 100, .height = 100, .bits = 24, .pixels = std::string(500, '\0')}, 4,
       "QORBMPImage:302: <QORBMPImage::qorLoadImage()>Unknow File Format"},
      // 6 x 2147483647 wraps to -6 in 32 bits; in 64 bits it is 12.9 GB, beyond any buffer.
      {"8-bit height 2^31 - 1", {.width = 6, .height = INT32_MAX, .pixels = kPixels8}, 13,
       "QORBMPImage:191: " + noMemory},
      {"8-bit width 2^31 - 1", {.width = INT32_MAX, .height = 6, .pixels = kPixels8}, 13,
       "QORBMPImage:191: " + noMemory},
      {"24-bit 3000000 x 2000000", {.width = 3000000, .height = 2000000, .bits = 24, .pixels = kPixels8}, 13,
       "QORBMPImage:278: " + noMemory},
      {"1-bit 2^31 - 1 square", {.width = INT32_MAX, .height = INT32_MAX, .bits = 1}, 13,
       "QORBMPImage:147: " + noMemory},
      {"top-down rows cut short", {.width = 100, .height = -100, .pixels = std::string(50, '\0')}, 4,
       "QORBMPImage:234: " + unknown},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = loadBytes(bmpBytes(c.layout));
    EXPECT_EQ(loaded.error.code, c.code);
    EXPECT_EQ(loaded.error.message, c.message);
    EXPECT_FALSE(loaded.image.qorHasImageData());
  }
}

// A 24-bit file cut inside its rows names the first byte it lacks: the blue, green or red byte
// of a pixel, each with its own line and text (the green and red texts differ from the others
// in one character). Rows of 3 pixels are 9 bytes and 3 pad bytes; 2 rows need 21 bytes.
TEST(QORBMPImage, CutColourRowsNameTheFirstMissingByte) {
  // For a cut at byte n, take n modulo 12 as the place in the row; below 9, its remainder by 3
  // picks blue, green or red. Cut 13 is place 1, green; cut 20 is place 8, red. Cut 10 lies in the
  // padding, so the first missing colour byte is the blue one that opens row 1.
  const struct {
    size_t bytes;  // of the pixel rows the file holds
    const char* expected;
  } kCases[] = {
      {0, "QORBMPImage:292: <QORBMPImage::qorLoadImage()> Unknow File Format"},
      {1, "QORBMPImage:297: ,QORBMPImage::qorLoadImage()> Unknow File Format"},
      {2, "QORBMPImage:302: <QORBMPImage::qorLoadImage()>Unknow File Format"},
      {3, "QORBMPImage:292: <QORBMPImage::qorLoadImage()> Unknow File Format"},
      {8, "QORBMPImage:302: <QORBMPImage::qorLoadImage()>Unknow File Format"},
      {10, "QORBMPImage:292: <QORBMPImage::qorLoadImage()> Unknow File Format"},  // in row 0's pad
      {13, "QORBMPImage:297: ,QORBMPImage::qorLoadImage()> Unknow File Format"},
      {20, "QORBMPImage:302: <QORBMPImage::qorLoadImage()>Unknow File Format"},
  };
  // Row 0 with its padding takes 12 bytes and row 1 without it 9, which makes the 21.
  const std::string rows = std::string(21, '\x40');
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bytes);
    const Loaded loaded = loadBytes(bmpBytes({.width = 3, .bits = 24, .pixels = rows.substr(0, c.bytes)}));
    EXPECT_EQ(loaded.error.code, 4);
    EXPECT_EQ(loaded.error.message, c.expected);
  }
  EXPECT_TRUE(loadBytes(bmpBytes({.width = 3, .bits = 24, .pixels = rows})).ok);  // 21 bytes suffice
}

// StringStream reads a file's bytes from memory without telling their length, so that the
// reader finds a cut while it reads the rows instead of up front.
class StringStream : public QORIOStream {
 public:
  explicit StringStream(std::string bytes) : bytes_(std::move(bytes)) {}
  int qorClose() override { return 0; }
  int qorFlush() override { return 0; }
  // The order argument is ignored: bytes are always joined low byte first, which is what BMP
  // needs. The top byte is widened to unsigned before the shift, so a value of 80 hex or more does
  // not run into the sign bit of an int. A short read returns 0, so only qorFailed tells it from a
  // stored zero.
  int32_t qorReadInt32(int32_t) override {
    uint8_t b[4] = {0, 0, 0, 0};
    if (qorRead(b, 4) == 0) return 0;
    return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | uint32_t{b[3]} << 24);
  }
  int16_t qorReadInt16(int32_t) override {
    uint8_t b[2] = {0, 0};
    if (qorRead(b, 2) == 0) return 0;
    return static_cast<int16_t>(b[0] | b[1] << 8);
  }
  bool qorReadLine(char*, int) override { return false; }
  // A short read takes what there is, as a file does.
  int qorRead(void* buffer, size_t length) override {
    // at_ never passes the end of bytes_, because it grows by n alone; the subtraction therefore
    // cannot wrap.
    const size_t n = std::min(length, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    // Once set, the flag stays set, even if a later read of zero bytes succeeds.
    failed_ = failed_ || n < length;
    return n == length ? 1 : 0;
  }
  // The writing side does nothing, since the stream only serves the reader.
  int qorWrite(const void*, size_t) override { return 0; }
  void qorWriteInt32(int32_t, int32_t) override {}
  void qorWriteInt16(int16_t, int32_t) override {}
  bool qorFailed() const override { return failed_; }
  int64_t qorTell() override { return static_cast<int64_t>(at_); }

 private:
  std::string bytes_;
  size_t at_ = 0;
  bool failed_ = false;
};

// The same three messages must appear when the shortage is met in the middle of the rows. Cut 12
// ends exactly after row 0's padding, so blue is missing; 16 is place 4 of row 1, green; 5 is
// place 5 of row 0, red.
TEST(QORBMPImage, CutFoundWhileReadingNamesTheSameByte) {
  const struct {
    size_t bytes;
    const char* expected;
  } kCases[] = {
      {12, "QORBMPImage:292: <QORBMPImage::qorLoadImage()> Unknow File Format"},
      {16, "QORBMPImage:297: ,QORBMPImage::qorLoadImage()> Unknow File Format"},
      {5, "QORBMPImage:302: <QORBMPImage::qorLoadImage()>Unknow File Format"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bytes);
    // Each case needs a new stream, because position and failure flag are never reset.
    StringStream stream(bmpBytes({.width = 3, .bits = 24, .pixels = std::string(c.bytes, '\x40')}));
    EXPECT_EQ(raisedBy([&] { QORBMPImage::qorLoadImage(stream); }).message, c.expected);
  }
  StringStream gray(bmpBytes({.width = 100, .height = 100, .pixels = std::string(50, '\0')}));
  EXPECT_EQ(raisedBy([&] { QORBMPImage::qorLoadImage(gray); }).message,
            "QORBMPImage:234: <QORBMPImage::qorLoadImage()> Unknow File Format");
}

// The two ways of saving report differently: the image's own method returns true even though
// nothing was written, while qorSaveBMPFile returns false. Callers of the former cannot rely on
// its result to know that a file exists.
TEST(QORBMPImage, UnopenablePathsLoadAndWriteNothing) {
  zftest::TempDir dir;
  QORImage image = imageFromRows({"#."});
  EXPECT_TRUE(image.qorSaveImage(dir.file("no/such/folder/a.bmp").string()));  // silent failure
  EXPECT_FALSE(qorSaveBMPFile(dir.file("no/such/folder/a.bmp").string(), image));
  EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
  // The image starts with pixels so that the check below shows a failed load dropping the old
  // contents instead of leaving them in place.
  QORImage loaded = imageFromRows({"#."});
  EXPECT_FALSE(loaded.qorLoadImage(dir.file("missing.bmp").string()));
  EXPECT_FALSE(loaded.qorHasImageData());
  QORImage direct = imageFromRows({"#."});
  EXPECT_FALSE(qorLoadBMPFile(dir.file("missing.bmp").string(), direct));
  EXPECT_FALSE(direct.qorHasImageData());
}

// Order 0 writes the integer in the machine's own byte order and 1 reverses it; the expected bytes
// are those of a little-endian machine.
TEST(QORFileBasedIO, IntegersInOwnOrderOrSwapped) {
  zftest::TempDir dir;
  const std::string path = dir.file("s.bin").string();
  {
    // The inner block ends this stream's life before the file is read back below.
    QORFileBasedIO out(path, "wb");
    ASSERT_TRUE(out.qorIsOpen());
    out.qorWriteInt32(0x01020304, 0);
    out.qorWriteInt16(0x0506, 0);
    out.qorWriteInt32(0x01020304, 1);
    out.qorWriteInt16(0x0506, 1);
    EXPECT_EQ(out.qorWrite("\nline two\n", 10), 1);
  }
  // The 22 bytes are 4 + 2 + 4 + 2 for the integers and 10 for the text.
  EXPECT_EQ(zftest::readFile(path), std::string("\x04\x03\x02\x01\x06\x05\x01\x02\x03\x04\x05\x06\nline two\n", 22));
  QORFileBasedIO in(path, "rb");
  EXPECT_EQ(in.qorLength(), 22);
  EXPECT_EQ(in.qorReadInt32(0), 0x01020304);
  EXPECT_EQ(in.qorReadInt16(0), 0x0506);
  EXPECT_EQ(in.qorReadInt32(1), 0x01020304);
  EXPECT_EQ(in.qorReadInt16(1), 0x0506);
  char line[8];
  // The integers end right before the first newline, so the first line read is that newline alone,
  // kept in the buffer.
  EXPECT_TRUE(in.qorReadLine(line, sizeof line));
  EXPECT_STREQ(line, "\n");
  EXPECT_TRUE(in.qorReadLine(line, sizeof line));
  EXPECT_STREQ(line, "line tw");  // at most size - 1 characters
  EXPECT_FALSE(in.qorFailed());
  char rest[8];
  // Only "o" and the last newline remain, so a request for 8 bytes returns 0 and sets the failure
  // flag, which was still clear one step earlier.
  EXPECT_EQ(in.qorRead(rest, 8), 0);
  EXPECT_TRUE(in.qorFailed());
  EXPECT_EQ(in.qorClose(), 0);
  // Closing a second time is allowed and again returns 0.
  EXPECT_EQ(in.qorClose(), 0);

  QORFileBasedIO missing(dir.file("none").string(), "rb");
  EXPECT_FALSE(missing.qorIsOpen());
  // A stream that did not open reads as 0, so the value alone says nothing; qorFailed has to be
  // asked.
  EXPECT_EQ(missing.qorReadInt32(0), 0);
  EXPECT_TRUE(missing.qorFailed());
}
