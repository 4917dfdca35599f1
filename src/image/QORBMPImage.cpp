#include "QORBMPImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "QORException.h"
#include "QORFileBasedIO.h"

namespace {

[[noreturn]] void raise(int code, const char* text, int line) {
  throw QORException(code, text, "..\\src\\QORBMPImage", line);
}

constexpr const char* kUnknownFormat = "<QORBMPImage::qorLoadImage()> Unknow File Format";
// The messages of a missing green and red byte of a 24-bit pixel differ from kUnknownFormat in
// one character each (a comma for the '<', no blank after the '>'): kept as they are.
constexpr const char* kUnknownFormatGreen = ",QORBMPImage::qorLoadImage()> Unknow File Format";
constexpr const char* kUnknownFormatRed = "<QORBMPImage::qorLoadImage()>Unknow File Format";
constexpr const char* kNoMemory =
    "<QORBMPImage::qorLoadImage()> Could not allocate enough memory for the uncompressed image";
constexpr int32_t kFileHeaderBytes = 14;
constexpr int32_t kInfoHeaderBytes = 40;

// paletteLine names the line of the palette byte (first to fourth of an entry) that could not
// be read, given the palette bytes that were available.
int paletteLine(int64_t available) {
  static constexpr int kLines[4] = {113, 118, 123, 128};
  return kLines[std::max<int64_t>(available, 0) % 4];
}

// raiseMissingPixelByte raises the error of the first pixel byte the file does not hold, at
// `offset` bytes into the stored rows (rows of `rowBytes` bytes, each padded to `stride`). A
// 1- or 8-bit byte has one line (`readLine`); a 24-bit pixel has one per byte: blue 292,
// green 297, red 302. An offset inside a row's pad falls to the first byte of the next row.
[[noreturn]] void raiseMissingPixelByte(int bitsPerPixel, int readLine, int64_t offset,
                                        int64_t rowBytes, int64_t stride) {
  if (bitsPerPixel != 24) raise(4, kUnknownFormat, readLine);
  const int64_t column = offset % stride;
  switch (column < rowBytes ? column % 3 : 0) {
    case 1: raise(4, kUnknownFormatGreen, 297);
    case 2: raise(4, kUnknownFormatRed, 302);
    default: raise(4, kUnknownFormat, 292);
  }
}

// padOf returns the zero bytes that extend a row of `rowBytes` to a multiple of 4.
int64_t padOf(int64_t rowBytes) {
  const int64_t pad = 4 - rowBytes % 4;
  return pad == 4 ? 0 : pad;
}

// perMetre truncates a resolution to the integer the header stores; values that do not fit
// are stored as 0.
int32_t perMetre(float resolution) {
  if (!std::isfinite(resolution) || resolution <= -2147483648.0f || resolution >= 2147483647.0f)
    return 0;
  return static_cast<int32_t>(resolution);
}

// skipTo moves the stream to byte `target` from `position`, by seeking or by reading. Returns
// the number of bytes that could not be passed (0 on success).
int64_t skipTo(QORIOStream& stream, int64_t position, int64_t target) {
  if (target <= position) return target < position && !stream.qorSeek(target) ? 1 : 0;
  if (stream.qorSeek(target)) return 0;
  uint8_t chunk[4096];
  while (position < target) {
    const int64_t n = std::min<int64_t>(target - position, sizeof chunk);
    for (int64_t i = 0; i < n; ++i) {
      if (stream.qorRead(chunk, 1) == 0) return target - position;
      ++position;
    }
  }
  return 0;
}

}  // namespace

// Reading notes:
//   1. Header sizes 40, 108 and 124 are understood; the palette starts after the header and
//      holds colours-used entries of 4 bytes. Other header sizes and compressed rows give an
//      image without buffer.
//   2. The rows start at the pixel-offset field when it lies at or after the palette end and
//      the rows fit in the file from there; otherwise directly after the palette.
//   3. A negative height stores the rows top first. A width or height of 0, a negative width
//      or the height -2^31 give an image without buffer.
//   4. Sizes are computed in 64 bits: rows beyond the buffer bound raise 13, rows that the file
//      cannot hold raise 4, both before any allocation. The last row's pad may be missing.
//   5. The error of rows cut short names the first pixel byte missing: for 24 bits the blue,
//      green or red byte of its pixel, each with its own line and text.
QORImage QORBMPImage::qorLoadImage(QORIOStream& stream) {
  QORImage image;
  stream.qorReadInt16(0);  // signature, not examined
  stream.qorReadInt32(0);  // file size
  stream.qorReadInt16(0);
  stream.qorReadInt16(0);
  const int64_t pixelOffset = static_cast<uint32_t>(stream.qorReadInt32(0));
  const int32_t headerSize = stream.qorReadInt32(0);
  const int32_t width = stream.qorReadInt32(0);
  const int32_t height = stream.qorReadInt32(0);
  stream.qorReadInt16(0);  // planes
  const int32_t bitsPerPixel = stream.qorReadInt16(0);
  const int32_t compression = stream.qorReadInt32(0);
  stream.qorReadInt32(0);  // image size
  stream.qorReadInt32(0);  // horizontal pixels per metre
  const int32_t verticalPerMetre = stream.qorReadInt32(0);
  const int64_t coloursUsed = static_cast<uint32_t>(stream.qorReadInt32(0));
  stream.qorReadInt32(0);  // important colours
  if (stream.qorFailed()) return image;
  if (headerSize != kInfoHeaderBytes && headerSize != 108 && headerSize != 124) return image;

  const int64_t knownLength = stream.qorLength();
  const int64_t length = knownLength < 0 ? INT64_MAX : knownLength;
  const int64_t paletteStart = kFileHeaderBytes + headerSize;
  const int64_t paletteEnd = paletteStart + 4 * coloursUsed;
  if (paletteEnd > length) raise(4, kUnknownFormat, paletteLine(length - paletteStart));
  if (const int64_t missing = skipTo(stream, kFileHeaderBytes + kInfoHeaderBytes, paletteEnd);
      missing > 0)
    raise(4, kUnknownFormat, paletteLine(paletteEnd - missing - paletteStart));

  int noMemoryLine = 0;
  int readLine = 0;
  switch (bitsPerPixel) {
    case 1:
      noMemoryLine = 147;
      readLine = 167;
      break;
    case 4:
      raise(8, "<QORBMPImage::qorLoadImage()> QORBMP does not  support 4 bits", 185);
    case 8:
      noMemoryLine = 191;
      readLine = 234;
      break;
    case 24:
      noMemoryLine = 278;
      readLine = 292;
      break;
    default:
      return image;
  }
  if (compression != 0) return image;
  if (width <= 0 || height == 0 || height == INT32_MIN) return image;
  const bool topDown = height < 0;
  const int32_t rows = topDown ? -height : height;

  image.qorSetImageInfo(width, rows, bitsPerPixel, 0.0f, 0.0f, 1);
  if (bitsPerPixel != 1) {
    image.head.xResolution = static_cast<float>(verticalPerMetre);
    image.head.yResolution = static_cast<float>(verticalPerMetre);
  }
  const int64_t rowBytes =
      bitsPerPixel == 1 ? (int64_t{width} + 7) / 8 : int64_t{width} * (bitsPerPixel / 8);
  if (rowBytes > INT32_MAX || rowBytes * rows > QORImage::kQORMaxImageBytes)
    raise(13, kNoMemory, noMemoryLine);
  const int64_t stride = rowBytes + padOf(rowBytes);
  const int64_t imageBytes = rowBytes * rows;
  const int64_t stored = stride * (rows - 1) + rowBytes;
  int64_t start = paletteEnd;
  if (pixelOffset >= paletteEnd && pixelOffset <= length - stored) start = pixelOffset;
  if (start > length - stored)
    raiseMissingPixelByte(bitsPerPixel, readLine, std::max<int64_t>(length - start, 0), rowBytes,
                          stride);
  if (skipTo(stream, paletteEnd, start) > 0) raise(4, kUnknownFormat, readLine);

  std::unique_ptr<uint8_t[]> buffer = QORImage::qorAllocateBuffer(imageBytes);
  if (!buffer) raise(13, kNoMemory, noMemoryLine);
  std::vector<uint8_t> pad(static_cast<size_t>(padOf(rowBytes)));
  for (int32_t i = 0; i < rows; ++i) {
    const int64_t y = topDown ? i : rows - 1 - i;
    uint8_t* row = buffer.get() + y * rowBytes;
    if (stream.qorRead(row, static_cast<size_t>(rowBytes)) == 0) {
      // Reached only by a stream whose length was not known up front: the position tells how
      // much of the row arrived, where the stream can tell it.
      const int64_t rowStart = start + int64_t{i} * stride;
      const int64_t at = stream.qorTell();
      raiseMissingPixelByte(bitsPerPixel, readLine, at >= rowStart ? at - start : i * stride,
                            rowBytes, stride);
    }
    if (bitsPerPixel == 24)
      for (int64_t x = 0; x < rowBytes; x += 3) std::swap(row[x], row[x + 2]);
    if (!pad.empty()) stream.qorRead(pad.data(), pad.size());  // a short pad is not an error
  }
  image.qorSetImageData(std::move(buffer));
  return image;
}

bool QORBMPImage::qorSaveImage(QORIOStream& stream, const QORImage& image) {
  const QORImageHead& h = image.head;
  const int32_t paletteEntries = h.bitsPerPixel == 1 ? 2 : h.bitsPerPixel == 8 ? 256 : 0;
  const int64_t rowBytes = std::max(h.bytesPerRow, 0);
  const int64_t pad = padOf(rowBytes);
  const int64_t imageBytes = int64_t{std::max(h.height, 0)} * (rowBytes + pad);
  const int32_t offset = 54 + 4 * paletteEntries;
  bool complete = true;
  const auto put = [&](const void* bytes, size_t length) {
    complete = stream.qorWrite(bytes, length) != 0 && complete;
  };
  stream.qorWriteInt16(19778, 0);
  stream.qorWriteInt32(static_cast<int32_t>(offset + imageBytes), 0);
  stream.qorWriteInt16(0, 0);
  stream.qorWriteInt16(0, 0);
  stream.qorWriteInt32(offset, 0);
  stream.qorWriteInt32(kInfoHeaderBytes, 0);
  stream.qorWriteInt32(h.width, 0);
  stream.qorWriteInt32(h.height, 0);
  stream.qorWriteInt16(1, 0);
  stream.qorWriteInt16(static_cast<int16_t>(h.bitsPerPixel), 0);
  stream.qorWriteInt32(0, 0);
  stream.qorWriteInt32(static_cast<int32_t>(imageBytes), 0);
  stream.qorWriteInt32(perMetre(h.xResolution), 0);
  stream.qorWriteInt32(perMetre(h.yResolution), 0);
  stream.qorWriteInt32(paletteEntries, 0);
  stream.qorWriteInt32(0, 0);
  if (paletteEntries > 0) {
    std::vector<uint8_t> palette(static_cast<size_t>(4 * paletteEntries));
    for (int32_t i = 0; i < paletteEntries; ++i) {
      const uint8_t value = paletteEntries == 2 ? static_cast<uint8_t>(i * 255) : static_cast<uint8_t>(i);
      std::memset(palette.data() + 4 * i, value, 4);
    }
    put(palette.data(), palette.size());
  }
  // An image without buffer, or of another depth, is written as its header only.
  const uint8_t* data = image.qorGetImageData();
  if (data == nullptr || (paletteEntries == 0 && h.bitsPerPixel != 24)) return complete;
  if (h.bitsPerPixel == 24) {
    std::unique_ptr<uint8_t[]> rows = QORImage::qorAllocateBuffer(imageBytes);
    if (!rows)
      raise(13, "<QORBMPImage::qorSaveImage()> Could not allocate enough memory for the uncompressed image", 522);
    uint8_t* out = rows.get();
    for (int32_t y = h.height - 1; y >= 0; --y) {
      const uint8_t* px = data + int64_t{y} * rowBytes;
      for (int64_t x = 0; x + 2 < rowBytes; x += 3, out += 3) {
        out[0] = px[x + 2];
        out[1] = px[x + 1];
        out[2] = px[x];
      }
      for (int64_t k = 0; k < pad; ++k) *out++ = 0;
    }
    put(rows.get(), static_cast<size_t>(imageBytes));
    return complete;
  }
  const uint8_t zeros[4] = {0, 0, 0, 0};
  for (int32_t y = h.height - 1; y >= 0; --y) {
    put(data + int64_t{y} * rowBytes, static_cast<size_t>(rowBytes));
    put(zeros, static_cast<size_t>(pad));
  }
  return complete;
}

bool qorLoadBMPFile(const std::string& path, QORImage& image) {
  QORFileBasedIO file(path, "rb");
  if (!file.qorIsOpen()) {
    image.qorSetImageData(nullptr);
    return false;
  }
  image = QORBMPImage::qorLoadImage(file);
  file.qorClose();
  return image.qorHasImageData();
}

bool qorSaveBMPFile(const std::string& path, const QORImage& image) {
  QORFileBasedIO file(path, "wb");
  if (!file.qorIsOpen()) return false;  // an unwritable path writes nothing
  const bool complete = QORBMPImage::qorSaveImage(file, image);
  return file.qorClose() == 0 && complete;
}
