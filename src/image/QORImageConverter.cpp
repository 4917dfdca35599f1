/*
 * Converts images between 1, 8 and 24 bits per pixel, through static methods that raise
 * QORException and free functions that return null instead. The raising methods check buffer and
 * depth, prepare a result image and fill it row by row; narrowing to 1 bit goes through
 * packPixels, which takes the white test as a predicate. The free functions check their pointer
 * and depth first, then run the matching method inside onHeap and adjust header fields where the
 * two families differ. qorConvertImage and qorNewConvertImage pick the conversion from the source
 * depth and the wanted kind. Sources are only read, and the sole shared state is constant tables.
 */
#include "QORImageConverter.h"

#include <array>
#include <cstring>

#include "QORException.h"

namespace {

// Being noreturn, it lets a check end a method or a switch case with no return after it. The
// `line` values are literals given by the callers, so they do not follow edits to this file.
[[noreturn]] void raise(int code, const char* text, int line) {
  throw QORException(code, text, "..\\src\\QORImageConverter", line);
}

// Product tables of the gray weighting: value * 299, value * 587, value * 114.
constexpr std::array<int32_t, 256> productTable(int32_t weight) {
  // The largest product is 255 * 587 = 149685, and the three weights add up to 1000, so a sum of
  // three entries is at most 255000 and fits int32_t.
  std::array<int32_t, 256> table{};
  for (int32_t v = 0; v < 256; ++v) table[v] = v * weight;
  return table;
}
constexpr std::array<int32_t, 256> kRed = productTable(299);
constexpr std::array<int32_t, 256> kGreen = productTable(587);
constexpr std::array<int32_t, 256> kBlue = productTable(114);

// kBitBytes[b] holds the eight 0/255 bytes of the bits of b, most significant bit first.
constexpr std::array<std::array<uint8_t, 8>, 256> makeBitBytes() {
  std::array<std::array<uint8_t, 8>, 256> table{};
  // Bit 7 of b lands in byte 0. For b = 0xA0 (1010 0000) the entry is 255, 0, 255, 0, 0, 0, 0, 0.
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 8; ++k) table[b][k] = (b >> (7 - k)) & 1 ? 255 : 0;
  return table;
}
constexpr std::array<std::array<uint8_t, 8>, 256> kBitBytes = makeBitBytes();

// withBuffer makes an image of the given size and depth with an uninitialised buffer, or
// raises `code`/`text`/`line` when it cannot be allocated. An image of no pixels has none.
QORImage withBuffer(int32_t width, int32_t height, int32_t bitsPerPixel, int code,
                    const char* text, int line) {
  QORImage image(width, height, bitsPerPixel);
  // Returning before the allocation leaves the image without a buffer, which is why the callers
  // test for one before they write pixels.
  if (width <= 0 || height <= 0) return image;
  std::unique_ptr<uint8_t[]> buffer = QORImage::qorAllocateBuffer(image.qorImageBytes());
  if (!buffer) raise(code, text, line);
  image.qorSetImageData(std::move(buffer));
  return image;
}

// widenBits writes each pixel of a 1-bit image as one byte, 0 or 255, into `out` (width
// bytes per row, rows packed).
void widenBits(const QORImage& src, uint8_t* out) {
  const int32_t width = src.head.width;
  // A width of 10 gives one full source byte and a rest of 2, so each row takes one 8-byte copy
  // and one 2-byte copy.
  const int32_t fullBytes = width / 8;
  const int32_t rest = width % 8;
  for (int32_t y = 0; y < src.head.height; ++y) {
    // Source rows start at multiples of bytesPerRow, which may include padding, while `out` simply
    // runs on. The product is taken in 64 bits so that a large image does not overflow int32_t.
    const uint8_t* row = src.qorGetImageData() + int64_t{y} * src.head.bytesPerRow;
    for (int32_t i = 0; i < fullBytes; ++i, out += 8) std::memcpy(out, kBitBytes[row[i]].data(), 8);
    if (rest > 0) {
      // Only `rest` bytes are copied: a full 8 would carry the pad bits into the output and, on
      // the last row, write past width * height bytes.
      std::memcpy(out, kBitBytes[row[fullBytes]].data(), static_cast<size_t>(rest));
      out += rest;
    }
  }
}

// packPixels sets the bits of a zeroed 1-bit image from a per-pixel predicate over source
// rows: `white(row, x)` tells whether pixel x of source row `row` is white.
template <typename Src, typename White>
void packPixels(QORImage& result, const Src* src, int64_t srcRowBytes, White white) {
  // The source stride is counted in elements of Src, which equals bytes for the uint8_t rows
  // passed here. A result without a buffer is left as it is.
  uint8_t* out = result.qorGetImageData();
  if (out == nullptr) return;
  // Clearing the whole buffer also zeroes any row bytes beyond the last pixel byte, which the loop
  // below does not visit.
  std::memset(out, 0, static_cast<size_t>(result.qorImageBytes()));
  const int32_t width = result.head.width;
  for (int32_t y = 0; y < result.head.height; ++y) {
    const Src* row = src + y * srcRowBytes;
    uint8_t* dst = out + int64_t{y} * result.head.bytesPerRow;
    for (int32_t x = 0; x < width; x += 8) {
      // The last group of a row may be short, and its unused low bits stay 0. With width 10 the
      // second byte covers x = 8 and 9, so only masks 0x80 and 0x40 can be set.
      const int32_t n = width - x < 8 ? width - x : 8;
      uint8_t bits = 0;
      for (int32_t k = 0; k < n; ++k)
        if (white(row, x + k)) bits |= static_cast<uint8_t>(0x80 >> k);
      dst[x >> 3] = bits;
    }
  }
}

// Guards the depth choice in qorNewConvertImage, where a depth that is neither 1 nor 8 is taken as
// 24.
bool isSupportedDepth(int32_t bitsPerPixel) {
  return bitsPerPixel == 1 || bitsPerPixel == 8 || bitsPerPixel == 24;
}

}  // namespace

// The buffer is checked before the depth, so an image failing both raises 5; qorGray2Color checks
// in the opposite order and raises 7. The pixels come from widenBits, one table lookup for each
// source byte.
QORImage QORImageConverter::qorBit2Byte(const QORImage& src) {
  if (!src.qorHasImageData()) raise(5, "<QORImageConverter::qorBit2Byte()> Image Data is NULL!", 16);
  if (src.head.bitsPerPixel != 1)
    raise(7, "<QORImageConverter::qorBit2Byte()> Bit image expected in QORImage::qorBinary2Gray!", 21);
  QORImage result = withBuffer(src.head.width, src.head.height, 8, 5,
                               "<QORImageConverter::qorBinary2Gray()> Image Data is NULL!", 30);
  result.qorSetImageInfo(src.head.width, src.head.height, 8, src.head.xResolution,
                         src.head.yResolution, src.head.resolutionInInches);
  if (result.qorHasImageData()) widenBits(src, result.qorGetImageData());
  return result;
}

QORImage QORImageConverter::qorGray2Color(const QORImage& src) {
  if (src.head.bitsPerPixel != 8)
    raise(7, "<QORImageConverter::qorGray2Color()> Gray image expected in QORImage::qorGray2Color!", 76);
  if (!src.qorHasImageData()) raise(5, "<QORImageConverter::qorGray2Color()> Image Data is NULL!", 84);
  QORImage result = withBuffer(src.head.width, src.head.height, 24, 5,
                               "<QORImageConverter::qorGray2Color()> Image Data is NULL!", 90);
  result.qorSetImageInfo(src.head.width, src.head.height, 24, src.head.xResolution,
                         src.head.yResolution, src.head.resolutionInInches);
  uint8_t* out = result.qorGetImageData();
  if (out == nullptr) return result;
  for (int32_t y = 0; y < src.head.height; ++y) {
    const uint8_t* row = src.qorGetImageData() + int64_t{y} * src.head.bytesPerRow;
    // `out` advances across rows without a jump, so the output is written as tightly packed rows
    // of 3 * width bytes, while the source is addressed by its own stride.
    for (int32_t x = 0; x < src.head.width; ++x, out += 3) out[0] = out[1] = out[2] = row[x];
  }
  return result;
}

QORImage QORImageConverter::qorBit2Color(const QORImage& src) {
  if (!src.qorHasImageData()) raise(5, "<QORImageConverter::qorBit2Color()> Image Data is NULL!", 123);
  if (src.head.bitsPerPixel != 1)
    raise(7, "<QORImageConverter::qorBit2Color()> Bit image expected in QORImage::qorBinary2Color!", 129);
  QORImage result = withBuffer(src.head.width, src.head.height, 24, 5,
                               "<QORImageConverter::qorBit2Color()> Image Data is NULL!", 137);
  result.qorSetImageInfo(src.head.width, src.head.height, 24, src.head.xResolution,
                         src.head.yResolution, src.head.resolutionInInches);
  uint8_t* out = result.qorGetImageData();
  if (out == nullptr) return result;
  for (int32_t y = 0; y < src.head.height; ++y) {
    const uint8_t* row = src.qorGetImageData() + int64_t{y} * src.head.bytesPerRow;
    // The byte index is x / 8 and the shift picks the bit from the top. Pixel x = 10 reads row[1]
    // shifted right by 5, the third bit from the left.
    for (int32_t x = 0; x < src.head.width; ++x, out += 3)
      out[0] = out[1] = out[2] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
  }
  return result;
}

QORImage QORImageConverter::qorByte2Bit(const QORImage& src, int32_t threshold) {
  if (!src.qorHasImageData()) raise(5, "<QORImageConverter::qorByte2Bit()> Image Data is NULL!", 259);
  if (src.head.bitsPerPixel != 8)
    raise(7, "<QORImageConverter::qorByte2Bit()> A BYTE image expected in QORImage::qorGray2Binary!", 264);
  // This must come before the narrowing to uint8_t below: 256 would otherwise wrap to 0 and turn
  // every pixel white.
  if (threshold < 0 || threshold > 255)
    raise(7, "<QORImageConverter::qorByte2Bit()> threshold must between 0 and 255", 269);
  QORImage result(src.head.width, src.head.height, 1, true);
  result.qorSetImageInfo(src.head.width, src.head.height, 1, src.head.xResolution,
                         src.head.yResolution, src.head.resolutionInInches);
  const uint8_t t = static_cast<uint8_t>(threshold);
  packPixels(result, src.qorGetImageData(), src.head.bytesPerRow,
             [t](const uint8_t* row, int32_t x) { return row[x] >= t; });
  return result;
}

// Integer products are summed before the one division, so truncation happens once. A pixel (10,
// 20, 30) gives 2990 + 11740 + 3420 = 18150, stored as 18, and (255, 255, 255) gives exactly 255.
QORImage QORImageConverter::qorColor2Gray(const QORImage& src) {
  if (src.head.bitsPerPixel != 24)
    raise(7, "<QORImageConverter::qorColor2Gray()> A BYTE image expected in QORImage::qorColor2Gary!", 311);
  if (!src.qorHasImageData()) raise(5, "<QORImageConverter::qorColor2Gray()> Image Data is NULL!", 316);
  QORImage result(src.head.width, src.head.height, 8, true);
  uint8_t* out = result.qorGetImageData();
  if (out == nullptr) return result;
  for (int32_t y = 0; y < src.head.height; ++y) {
    const uint8_t* px = src.qorGetImageData() + int64_t{y} * src.head.bytesPerRow;
    for (int32_t x = 0; x < src.head.width; ++x, px += 3)
      *out++ = static_cast<uint8_t>((kRed[px[0]] + kGreen[px[1]] + kBlue[px[2]]) / 1000);
  }
  return result;
}

QORImage QORImageConverter::qorDownscaleColor2Binary_threshold(const QORImage& src, int32_t t0,
                                                               int32_t t1, int32_t t2) {
  if (src.head.imageKind == QORImageKind::Binary)
    raise(7, "<QORImageConverter::qorDownscaleColor2Binary_threshold()> A Color image is expected in percentThresholdBinarization!!", 355);
  // The channel split refuses an image without buffer or not of 24 bits.
  if (!src.qorHasImageData() || src.head.bitsPerPixel != 24) src.qorGetChannelImage(0);
  // The range is checked after the kind, buffer and depth, so a source that fails those is
  // reported first.
  for (int32_t t : {t0, t1, t2})
    if (t < 0 || t > 255)
      raise(7, "<QORImageConverter::qorByte2Bit()> threshold must between 0 and 255", 269);
  // Each channel binarized alone, merged, weighted to gray and cut at 240 is white exactly when
  // all three channels are at or above their thresholds: no single weight reaches 240.
  QORImage result(src.head.width, src.head.height, 1, true);
  // One pass is enough because even two passing channels fall short of 240: the two heaviest
  // weights give (299 + 587) * 255 / 1000 = 225.
  packPixels(result, src.qorGetImageData(), src.head.bytesPerRow,
             [t0, t1, t2](const uint8_t* row, int32_t x) {
               const uint8_t* px = row + 3 * x;
               return px[0] >= t0 && px[1] >= t1 && px[2] >= t2;
             });
  return result;
}

QORImage QORImageConverter::qorDownscaleColor2Binary_percentThreshold(const QORImage& src,
                                                                      double fraction) {
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(fraction >= 0.0 && fraction <= 1.0))
    raise(7, "<QORImageConverter::qorDownscaleColor2Binary_percentThreshold()> Percentage must be from 0.0 to 1.0 !!", 477);
  if (src.head.imageKind == QORImageKind::Binary)
    raise(7, "<QORImageConverter::qorDownscaleColor2Binary_percentThreshold()> A Color image is expected in percentThresholdBinarization!!", 492);
  // Called for the exception it raises, not for its result. It has to stand before the scan, which
  // reads three bytes for each pixel.
  if (!src.qorHasImageData() || src.head.bitsPerPixel != 24) src.qorGetChannelImage(0);
  // The starting values are the opposite ends of the range, so the first value seen below 255
  // always sets `low`.
  int32_t low[3] = {255, 255, 255};
  int32_t high[3] = {0, 0, 0};
  for (int32_t y = 0; y < src.head.height; ++y) {
    const uint8_t* px = src.qorGetImageData() + int64_t{y} * src.head.bytesPerRow;
    for (int32_t x = 0; x < src.head.width; ++x, px += 3) {
      for (int c = 0; c < 3; ++c) {
        // A value that lowers `low` is not compared with `high`.
        if (px[c] < low[c])
          low[c] = px[c];
        else if (px[c] > high[c])
          high[c] = px[c];
      }
    }
  }
  int32_t t[3];
  // The cast truncates: fraction 0.5 with low 40 and high 201 gives 120. Fractions up to 0.5 keep
  // the result within 255; above that it can be larger, as 1.0 with 100 and 200 gives 300, which
  // the threshold method refuses with code 7.
  for (int c = 0; c < 3; ++c) t[c] = static_cast<int32_t>(fraction * (low[c] + high[c]));
  return qorDownscaleColor2Binary_threshold(src, t[0], t[1], t[2]);
}

QORImage QORImageConverter::qorConvertImage(const QORImage& src, int32_t kind) {
  if (!src.qorHasImageData()) raise(5, "<QORImageConverter::qorConvertImage()> Image Data is NULL!", 185);
  const int32_t depth = src.head.bitsPerPixel;
  // The path depends on bitsPerPixel, not on the source's imageKind, though the 24-bit to Binary
  // path checks imageKind itself. Each case ends in a return or in raise, so none falls into the
  // next.
  switch (kind) {
    case QORImageKind::Colour:
      if (depth == 1) return qorBit2Color(src);
      if (depth == 8) return qorGray2Color(src);
      if (depth == 24) return src;
      raise(3, "<QORImageConverter::qorConvertImage()> Not Yet Implemented!", 205);
    case QORImageKind::Gray:
      if (depth == 1) return qorBit2Byte(src);
      if (depth == 8) return src;
      if (depth == 24) return qorColor2Gray(src);
      raise(3, "<QORImageConverter::qorConvertImage()> Not Yet Implemented!", 225);
    case QORImageKind::Binary:
      if (depth == 1) return src;
      // With threshold 127 a byte of 127 becomes white and 126 black.
      if (depth == 8) return qorByte2Bit(src, 127);
      if (depth == 24) return qorDownscaleColor2Binary_percentThreshold(src, 0.5);
      raise(11, "<QORImageConverter::qorConvertImage()> QORImageConverter::qorConvertImage() Only supports Upscaling of images.!", 243);
    default:
      raise(11, "<QORImageConverter::qorConvertImage()> QORImageConverter::qorConvertImage() Only Supports 1, 8 and 24 bit images!", 247);
  }
}

namespace {

// onHeap runs a raising conversion and moves its result to the heap; any QORException gives
// null, so the heap family never raises.
template <typename Convert>
std::unique_ptr<QORImage> onHeap(Convert convert) {
  try {
    // The conversion runs inside the try block, so its QORException is caught here. Other
    // exception types are not handled and pass to the caller.
    return std::make_unique<QORImage>(convert());
  } catch (const QORException&) {
    return nullptr;
  }
}

// The null test comes first, so the later tests may dereference src. Callers rely on this before
// they bind *src to a reference.
bool hasDepth(const QORImage* src, int32_t bitsPerPixel) {
  return src != nullptr && src->qorHasImageData() && src->head.bitsPerPixel == bitsPerPixel;
}

}  // namespace

std::unique_ptr<QORImage> qorNewBit2Byte(const QORImage* src) {
  if (!hasDepth(src, 1)) return nullptr;
  auto result = onHeap([&] { return QORImageConverter::qorBit2Byte(*src); });
  // The state is set here because qorBit2Byte does not set it itself; `result` is null if the
  // conversion raised.
  if (result) result->head.binaryState = QORBinaryState::Binary;
  return result;
}

std::unique_ptr<QORImage> qorNewGray2Color(const QORImage* src) {
  if (!hasDepth(src, 8)) return nullptr;
  return onHeap([&] { return QORImageConverter::qorGray2Color(*src); });
}

std::unique_ptr<QORImage> qorNewBit2Color(const QORImage* src) {
  if (!hasDepth(src, 1)) return nullptr;
  return onHeap([&] { return QORImageConverter::qorBit2Color(*src); });
}

std::unique_ptr<QORImage> qorNewByte2Bit(const QORImage* src, int32_t threshold) {
  if (!hasDepth(src, 8) || threshold < 0 || threshold > 255) return nullptr;
  auto result = onHeap([&] { return QORImageConverter::qorByte2Bit(*src, threshold); });
  if (result) {
    // The resolutions that qorByte2Bit copied from the source are cleared again, so the two
    // families give different headers for the same pixels.
    result->head.binaryState = QORBinaryState::Binary;
    result->head.xResolution = 0.0f;
    result->head.yResolution = 0.0f;
  }
  return result;
}

std::unique_ptr<QORImage> qorNewColor2Gray(const QORImage* src) {
  if (!hasDepth(src, 24)) return nullptr;
  return onHeap([&] { return QORImageConverter::qorColor2Gray(*src); });
}

std::unique_ptr<QORImage> qorNewChannelImage(const QORImage* src, int32_t channel) {
  // The unsigned cast lets one comparison refuse negative channels as well: -1 becomes 4294967295,
  // which is above 2.
  if (!hasDepth(src, 24) || static_cast<uint32_t>(channel) > 2) return nullptr;
  return onHeap([&] { return src->qorGetChannelImage(channel); });
}

std::unique_ptr<QORImage> qorNewMergeChannels(const QORImage* c0, const QORImage* c1,
                                              const QORImage* c2) {
  if (!hasDepth(c0, 8) || !hasDepth(c1, 8) || !hasDepth(c2, 8)) return nullptr;
  // Sizes are not compared here; a QORException from the merge becomes null through onHeap.
  return onHeap([&] { return QORImage::qorMergeChannelImage(*c0, *c1, *c2); });
}

std::unique_ptr<QORImage> qorNewColor2Binary_threshold(const QORImage* src, int32_t t0,
                                                       int32_t t1, int32_t t2) {
  // Stricter than the raising method, which refuses only imageKind Binary. The thresholds are not
  // tested here: one outside 0..255 raises inside onHeap and so gives null.
  if (!hasDepth(src, 24) || src->head.imageKind != QORImageKind::Colour) return nullptr;
  auto result = onHeap(
      [&] { return QORImageConverter::qorDownscaleColor2Binary_threshold(*src, t0, t1, t2); });
  if (result) result->head.binaryState = QORBinaryState::Binary;
  return result;
}

std::unique_ptr<QORImage> qorNewColor2Binary_percentThreshold(const QORImage* src,
                                                              double fraction) {
  if (!(fraction >= 0.0 && fraction <= 1.0)) return nullptr;
  if (!hasDepth(src, 24) || src->head.imageKind != QORImageKind::Colour) return nullptr;
  // A computed channel threshold above 255, possible for fractions over 0.5, also ends as null
  // here.
  auto result = onHeap(
      [&] { return QORImageConverter::qorDownscaleColor2Binary_percentThreshold(*src, fraction); });
  if (result) result->head.binaryState = QORBinaryState::Binary;
  return result;
}

std::unique_ptr<QORImage> qorNewConvertImage(const QORImage* src, int32_t kind) {
  // The range test relies on Binary being the lowest and Colour the highest kind value.
  if (src == nullptr || !src->qorHasImageData() || kind < QORImageKind::Binary ||
      kind > QORImageKind::Colour ||
      !isSupportedDepth(src->head.bitsPerPixel))
    return nullptr;
  const int32_t depth = src->head.bitsPerPixel;
  // The source's own kind is derived from its depth, so head.imageKind plays no part in deciding
  // whether a clone is enough.
  const int32_t own = depth == 1   ? QORImageKind::Binary
                      : depth == 8 ? QORImageKind::Gray
                                   : QORImageKind::Colour;
  if (kind == own) return src->qorClone();
  // With the equal kind already returned, two depths remain for each target: 8 or 24 for Binary, 1
  // or 24 for Gray, and 1 or 8 for Colour. A 24-bit source whose imageKind is not Colour gives
  // null for Binary.
  if (kind == QORImageKind::Binary) return depth == 8 ? qorNewByte2Bit(src, 127) : qorNewColor2Binary_percentThreshold(src, 0.5);
  if (kind == QORImageKind::Gray) return depth == 1 ? qorNewBit2Byte(src) : qorNewColor2Gray(src);
  return depth == 1 ? qorNewBit2Color(src) : qorNewGray2Color(src);
}
