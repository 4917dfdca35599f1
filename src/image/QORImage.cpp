/*
 * Keeps a header and the pixel buffer it describes in step, and builds copies, crops, channel
 * splits and merges from them. qorSetImageInfo derives the row length, qorAllocImageData turns it
 * into a white buffer, and pixel access then finds row y at y * bytesPerRow, so the header has to
 * be set before the buffer is made. Sizes are computed in 64 bits and go through
 * qorAllocateBuffer, which answers null where its callers here raise 13.
 */
#include "QORImage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "QORException.h"

namespace {

// The line argument is a literal that goes into the message, so moving code does not change the
// reported number.
[[noreturn]] void raise(int code, const char* text, int line) {
  throw QORException(code, text, "..\\src\\QORImage", line);
}

// rowBytes returns the packed row length of a supported depth in 64 bits, or -1.
int64_t rowBytes(int32_t width, int32_t bitsPerPixel) {
  // A width of 9 takes (9 + 7) / 8 = 2 bytes at 1 bit, 9 at 8 bits and 27 at 24 bits.
  switch (bitsPerPixel) {
    case 1: return (int64_t{width} + 7) / 8;
    case 8: return width;
    case 24: return int64_t{width} * 3;
    default: return -1;
  }
}

// rectInside tells whether the w x h rectangle at (x, y) lies inside the head's image.
bool rectInside(const QORImageHead& head, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Widening before the addition keeps a large x + w from overflowing and passing as small. Empty
  // rectangles are accepted, even at x equal to the width.
  return x >= 0 && y >= 0 && w >= 0 && h >= 0 && int64_t{x} + w <= head.width &&
         int64_t{y} + h <= head.height;
}

}  // namespace

QORImage::QORImage() = default;

QORImage::QORImage(int32_t width, int32_t height, int32_t bitsPerPixel) {
  qorSetImageInfo(width, height, bitsPerPixel, 0.0f, 0.0f, 1);
}

QORImage::QORImage(int32_t width, int32_t height, int32_t bitsPerPixel, bool allocate)
    : QORImage(width, height, bitsPerPixel) {
  if (allocate) qorAllocImageData();
}

QORImage::QORImage(const QORImage& other) { *this = other; }

QORImage::QORImage(QORImage&& other) noexcept
    : head(other.head), data(std::move(other.data)) {
  // The moved pointer is already null; the header is reset too, so the source no longer describes
  // a buffer it has lost.
  other.head = QORImageHead();
}

QORImage::~QORImage() = default;

QORImage& QORImage::operator=(const QORImage& other) {
  if (this == &other) return *this;
  // The copy is made before this image is touched, so a failed allocation raises with the old
  // header and buffer still intact.
  std::unique_ptr<uint8_t[]> copy;
  if (other.data) copy = other.qorGetSafeImageData();
  data.reset();
  const QORImageHead& h = other.head;
  qorSetImageInfo(h.width, h.height, h.bitsPerPixel, h.xResolution, h.yResolution,
                  h.resolutionInInches);
  head.imageKind = h.imageKind;
  head.binaryState = h.binaryState;
  // Depths other than 1, 8 and 24 keep their own row length and channel count.
  head.bytesPerRow = h.bytesPerRow;
  head.channels = h.channels;
  data = std::move(copy);
  return *this;
}

QORImage& QORImage::operator=(QORImage&& other) noexcept {
  if (this == &other) return *this;
  head = other.head;
  data = std::move(other.data);
  other.head = QORImageHead();
  return *this;
}

void QORImage::qorSetImageInfo(int32_t width, int32_t height, int32_t bitsPerPixel,
                               float xResolution, float yResolution,
                               uint8_t resolutionInInches) {
  head.width = width;
  head.height = height;
  head.bitsPerPixel = bitsPerPixel;
  head.xResolution = xResolution;
  head.yResolution = yResolution;
  head.resolutionInInches = resolutionInInches;
  const int64_t row = rowBytes(width, bitsPerPixel);
  // Any other depth gets -1 from rowBytes, which is ignored here. A 24-bit width of 800000000
  // would need 2400000000 bytes per row, more than INT32_MAX, and is marked -1.
  if (bitsPerPixel == 1 || bitsPerPixel == 8 || bitsPerPixel == 24) {
    head.channels = bitsPerPixel == 24 ? 3 : 1;
    // A row too long for the field is marked -1: no buffer can be made for it.
    head.bytesPerRow = row >= 0 && row <= INT32_MAX ? static_cast<int32_t>(row) : -1;
  }
}

void QORImage::qorAllocImageData() {
  // The old buffer goes first, so the early returns and both raises below leave the image without
  // one, and two pages are not held at once.
  data.reset();
  if (head.width <= 0 || head.height <= 0) return;
  const int64_t row = rowBytes(head.width, head.bitsPerPixel);
  // This must raise before the test for a positive bytesPerRow, because the header holds -1 for
  // such a row and the method would otherwise return quietly.
  if (row > INT32_MAX) raise(13, "<QORImage::qorAllocImageData()> Error Allocating Image Data memory", 410);
  // Supported depths get their row length computed afresh. Other depths give -1 and keep the
  // bytesPerRow already in the header, which the caller must have set to get a buffer.
  if (row > 0) head.bytesPerRow = static_cast<int32_t>(row);
  if (head.bytesPerRow <= 0) return;
  const int64_t bytes = qorImageBytes();
  std::unique_ptr<uint8_t[]> buffer = qorAllocateBuffer(bytes);
  if (!buffer) raise(13, "<QORImage::qorAllocImageData()> Error Allocating Image Data memory", 410);
  std::memset(buffer.get(), 255, static_cast<size_t>(bytes));
  data = std::move(buffer);
}

void QORImage::qorSetImageData(std::unique_ptr<uint8_t[]> buffer) { data = std::move(buffer); }

std::unique_ptr<uint8_t[]> QORImage::qorGetSafeImageData() const {
  if (!data) raise(5, "<QORIMage::qorGetSafeImageData()> Image Data is NULL!", 374);
  const int64_t bytes = qorImageBytes();
  std::unique_ptr<uint8_t[]> copy = qorAllocateBuffer(bytes);
  if (!copy && bytes > 0)
    raise(13, "<QORIMage::qorGetSafeImageData()> Error Allocating Image Data memory", 380);
  // A buffer of no bytes copies as an empty, non-null buffer.
  if (!copy) return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[1]);
  // The header alone decides how much is read, so a buffer installed through qorSetImageData must
  // hold at least qorImageBytes bytes.
  std::memcpy(copy.get(), data.get(), static_cast<size_t>(bytes));
  return copy;
}

int64_t QORImage::qorImageBytes() const {
  if (head.bytesPerRow <= 0 || head.height <= 0) return 0;
  return int64_t{head.bytesPerRow} * head.height;
}

std::unique_ptr<uint8_t[]> QORImage::qorAllocateBuffer(int64_t bytes) {
  // The bound is inclusive: exactly 2147483648 bytes is still attempted.
  if (bytes <= 0 || bytes > kQORMaxImageBytes) return nullptr;
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
}

uint8_t QORImage::qorGetPixelValue(int32_t x, int32_t y) const {
  if (head.imageKind > QORImageKind::Gray)
    raise(7, "<QORImage::qorGetPixelValue()> Binary or Gray Scale FORMAT is needed in qorGetPixelScale", 517);
  if (!data) raise(5, "<QORImage::qorGetPixelValue()> Image data is null!!", 522);
  if (x < 0 || y < 0 || x >= head.width || y >= head.height || x / 8 >= head.bytesPerRow)
    raise(7, "<QORImage::qorGetPixelValue()> Out Of Bound!!", 526);
  const uint8_t* row = data.get() + int64_t{y} * head.bytesPerRow;
  if (head.bitsPerPixel == 8) return row[x];
  // For x = 10 this takes byte 1 and shifts it right by 5, bringing the third bit from the left
  // down to bit 0.
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

void QORImage::qorSetPixel(int32_t x, int32_t y, uint8_t value) {
  if (!data) raise(5, "<QORImage::qorSetPixel()> Image data is null!!", 479);
  if (head.imageKind > QORImageKind::Gray)
    raise(7, "<QORImage::qorSetPixel()> Binary or Gray Scale FORMAT is needed in qorSetPixel", 484);
  if (x < 0 || y < 0 || x >= head.width || y >= head.height || x / 8 >= head.bytesPerRow)
    raise(7, "<QORImage::qorSetPixel()> Out Of Bound!!", 492);
  uint8_t* row = data.get() + int64_t{y} * head.bytesPerRow;
  if (head.bitsPerPixel == 8) {
    row[x] = value;
    return;
  }
  // For x = 10 the mask is 0x80 >> 2 = 0x20, the same bit qorGetPixelValue reads; the other seven
  // pixels of the byte stay as they are.
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
  if (value != 0)
    row[x / 8] |= mask;
  else
    row[x / 8] &= static_cast<uint8_t>(~mask);
}

void QORImage::qorSetColorPixel(int32_t x, int32_t y, uint8_t b0, uint8_t b1, uint8_t b2) {
  if (!data || head.channels != 3) return;
  if (x < 0 || y < 0 || x >= head.width || y >= head.height) return;
  // The pixel's last byte must lie in the row: x = 4 uses bytes 12 to 14 and needs at least 15
  // bytes per row.
  if (int64_t{x} * 3 + 2 >= head.bytesPerRow) return;
  uint8_t* px = data.get() + int64_t{y} * head.bytesPerRow + int64_t{x} * 3;
  px[0] = b0;
  px[1] = b1;
  px[2] = b2;
}

QORImage QORImage::qorSubByteImage(int32_t x, int32_t y, int32_t w, int32_t h) const {
  if (!data) raise(5, "<QORImage::qorSubByteImage()> Image Data is NULL!", 577);
  if (head.bitsPerPixel != 8)
    raise(7, "<QORImage::qorSubByteImage()> A BYTE image expected in QORImage::qorGray2Binary!", 582);
  if (!rectInside(head, x, y, w, h))
    raise(7, "<QORImage::qorSubByteImage()> Out Of Bounds!! Sub-image must have coordinates within the larger image", 586);
  QORImage result(w, h, 8, true);
  // A rectangle of zero width or height passes the checks and comes back without buffer.
  if (!result.data) return result;
  // Result rows are exactly w bytes apart, while source rows are stepped by the source's own
  // bytesPerRow.
  for (int32_t i = 0; i < h; ++i)
    std::memcpy(result.data.get() + int64_t{i} * w,
                data.get() + int64_t{y + i} * head.bytesPerRow + x, static_cast<size_t>(w));
  return result;
}

QORImage QORImage::qorSubImage(int32_t x, int32_t y, int32_t w, int32_t h) const {
  if (!data) raise(5, "<QORImage::qorSubImage()> Image Data is NULL!", 610);
  if (!rectInside(head, x, y, w, h))
    raise(7, "<QORImage::qorSubImage()> Out Of Bounds!! Sub-image must have coordinates within the larger image", 615);
  switch (head.bitsPerPixel) {
    case 1: {
      // The same bits as widening, cropping and narrowing at 127 give; pad bits are 0.
      QORImage result(w, h, 1);
      const int64_t bytes = result.qorImageBytes();
      if (bytes == 0) return result;
      std::unique_ptr<uint8_t[]> buffer = qorAllocateBuffer(bytes);
      if (!buffer)
        raise(13, "<QORImage::qorAllocImageData()> Error Allocating Image Data memory", 410);
      std::memset(buffer.get(), 0, static_cast<size_t>(bytes));
      // Each output byte is the 8 source bits from column x + 8 * b on: two source bytes
      // shifted together (the second only when the bits straddle a byte and it lies in the row).
      const int32_t shift = x & 7;
      const int32_t outBytes = (w + 7) / 8;
      const int32_t srcRowBytes = (head.width + 7) / 8;
      // Keeps only the valid bits of the last byte: w = 10 leaves 2 bits and gives 0xC0, while w =
      // 16 gives a shift of 0 and 0xFF.
      const uint8_t lastMask = static_cast<uint8_t>(0xFF << ((8 - (w & 7)) & 7));
      for (int32_t i = 0; i < h; ++i) {
        const uint8_t* src = data.get() + int64_t{y + i} * head.bytesPerRow + (x >> 3);
        // Bytes left in the source row from the starting byte on: a width of 20 has 3 row bytes,
        // so x = 13 starts at byte 1 and leaves 2.
        const int32_t srcBytes = srcRowBytes - (x >> 3);
        uint8_t* dst = buffer.get() + int64_t{i} * result.head.bytesPerRow;
        for (int32_t b = 0; b < outBytes; ++b) {
          // With shift 3, source bytes 0x16 and 0xA0 give 0xB0 | 0x05 = 0xB5; bits pushed above
          // the low eight are dropped by the cast. Without the srcBytes test, a crop touching the
          // right edge of the last row could read past the buffer.
          unsigned bits = static_cast<unsigned>(src[b]) << shift;
          if (shift != 0 && b + 1 < srcBytes) bits |= static_cast<unsigned>(src[b + 1]) >> (8 - shift);
          dst[b] = static_cast<uint8_t>(bits);
        }
        if (outBytes > 0) dst[outBytes - 1] &= lastMask;
      }
      result.data = std::move(buffer);
      return result;
    }
    case 8:
      return qorSubByteImage(x, y, w, h);
    case 24: {
      QORImage result(w, h, 24, true);
      // The new header starts with imageKind Unset, so the source's value is carried over by hand.
      result.head.imageKind = head.imageKind;
      if (!result.data) return result;
      for (int32_t i = 0; i < h; ++i)
        std::memcpy(result.data.get() + int64_t{i} * result.head.bytesPerRow,
                    data.get() + int64_t{y + i} * head.bytesPerRow + int64_t{x} * 3,
                    static_cast<size_t>(result.head.bytesPerRow));
      return result;
    }
    default:
      raise(11, "<QORImage::SubImage()> only supports 1, 8, and 24 bits", 651);
  }
}

QORImage QORImage::qorGetChannelImage(int32_t channel) const {
  if (!data) raise(5, "<QORImage::qorGetChannelImage()> Image Data is NULL!", 2153);
  if (head.bitsPerPixel != 24)
    raise(7, "<QORImage::qorGetChannelImage()> Color image expected in QORImage::qorGetChannel!", 2157);
  // The unsigned cast turns -1 into 4294967295, so one comparison refuses negative channels as
  // well.
  if (static_cast<uint32_t>(channel) > 2)
    raise(10, "<QORImage::qorGetChannelImage()> channel is out of bounary in QORImage::qorGetChannel!", 2160);
  QORImage result(head.width, head.height, 8, true);
  if (!result.data) return result;
  uint8_t* out = result.data.get();
  for (int32_t y = 0; y < head.height; ++y) {
    // Starting at offset channel and stepping by 3 picks the same byte of each pixel; the row
    // start is recomputed from bytesPerRow.
    const uint8_t* src = data.get() + int64_t{y} * head.bytesPerRow + channel;
    for (int32_t x = 0; x < head.width; ++x) out[x] = src[3 * x];
    out += head.width;
  }
  return result;
}

QORImage QORImage::qorMergeChannelImage(const QORImage& c0, const QORImage& c1,
                                        const QORImage& c2) {
  if (c0.head.bitsPerPixel != 8 || c1.head.bitsPerPixel != 8 || c2.head.bitsPerPixel != 8)
    raise(7, "<QORImage::qorMergeChannelImage()> Byte image expected in QORImage::qorMergeChannelImage!", 2191);
  if (c0.head.width != c1.head.width || c0.head.width != c2.head.width ||
      c0.head.height != c1.head.height || c0.head.height != c2.head.height)
    raise(7, "<QORImage::qorMergeChannelImage()> The dimensions of all three input images should be same in QORImage::qorMergeChannelImage!", 2201);
  // Inputs without buffer are refused rather than read.
  if (!c0.data || !c1.data || !c2.data)
    raise(5, "<QORImage::qorMergeChannelImage()> Image Data is NULL!", 2205);
  QORImage result(c0.head.width, c0.head.height, 24, true);
  if (!result.data) return result;
  // The inputs are read as one run of width * height bytes, which relies on 8-bit rows being
  // packed without padding.
  const int64_t pixels = int64_t{c0.head.width} * c0.head.height;
  const uint8_t* p0 = c0.data.get();
  const uint8_t* p1 = c1.data.get();
  const uint8_t* p2 = c2.data.get();
  uint8_t* out = result.data.get();
  for (int64_t i = 0; i < pixels; ++i) {
    out[0] = p0[i];
    out[1] = p1[i];
    out[2] = p2[i];
    out += 3;
  }
  return result;
}

bool QORImage::qorIsBinary() const {
  // A stored answer wins without a look at the pixels or the buffer, so it holds only while
  // whoever changes pixels keeps binaryState in step.
  if (head.binaryState == QORBinaryState::Binary) return true;
  if (head.binaryState == QORBinaryState::NotBinary) return false;
  if (!data) return false;
  if (head.bitsPerPixel == 1) return true;
  if (head.bitsPerPixel != 8) return false;
  // The scan is capped at the bytes the header accounts for, so it stays within the buffer if
  // bytesPerRow is smaller than the width.
  const int64_t pixels = std::min(int64_t{head.width} * std::max(head.height, 0), qorImageBytes());
  const uint8_t* p = data.get();
  for (int64_t i = 0; i < pixels; ++i)
    if (p[i] != 0 && p[i] != 255) return false;
  return true;
}

std::unique_ptr<QORImage> QORImage::qorClone() const {
  auto clone = std::make_unique<QORImage>(head.width, head.height, head.bitsPerPixel);
  // For these depths the constructor leaves both fields at 0, and the clone's qorImageBytes would
  // then be 0 despite the copied buffer.
  if (head.bitsPerPixel != 1 && head.bitsPerPixel != 8 && head.bitsPerPixel != 24) {
    clone->head.bytesPerRow = head.bytesPerRow;
    clone->head.channels = head.channels;
  }
  // Without this test an image that has no buffer could not be cloned, since qorGetSafeImageData
  // raises 5.
  if (data) clone->data = qorGetSafeImageData();
  clone->head.binaryState = head.binaryState;
  return clone;
}

void QORImage::qorInvert() {
  if (!data) return;
  const int64_t bytes = qorImageBytes();
  uint8_t* p = data.get();
  // An 8-bit value v becomes 255 - v, so 200 turns into 55. Since 0 and 255 only trade places, a
  // stored binaryState stays right for 8-bit images.
  for (int64_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(~p[i]);
}
