#pragma once
// QORImage: the raster image of the library, with its header QORImageHead.

#include <cstdint>
#include <memory>
#include <string>

// QORImageKind names the values of QORImageHead::imageKind.
namespace QORImageKind {
inline constexpr int32_t Unset = 0;
inline constexpr int32_t Binary = 1;
inline constexpr int32_t Gray = 2;
inline constexpr int32_t Colour = 3;
}  // namespace QORImageKind

// QORBinaryState names the values of QORImageHead::binaryState, the cached qorIsBinary answer.
namespace QORBinaryState {
inline constexpr uint8_t Unknown = 0;
inline constexpr uint8_t Binary = 1;
inline constexpr uint8_t NotBinary = 2;
}  // namespace QORBinaryState

// QORImageHead describes the layout of an image's pixel buffer. Pixel conventions:
//   1-bit:  bytesPerRow = (width + 7) / 8; the leftmost pixel is the byte's most significant
//           bit; bit 1 is white, bit 0 black; pad bits at the end of a row mean nothing.
//   8-bit:  bytesPerRow = width; 0 black to 255 white (binarized: 0 ink, 255 background).
//   24-bit: bytesPerRow = 3 * width; bytes red, green, blue.
// Rows are packed, top row first; row y starts at byte y * bytesPerRow.
class QORImageHead {
 public:
  virtual ~QORImageHead() = default;

  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;  // 1, 8 or 24; other values are carried but mostly refused
  int32_t channels = 0;      // 1 for 1 and 8 bits, 3 for 24 bits
  int32_t imageKind = QORImageKind::Unset;
  int32_t bytesPerRow = 0;
  float xResolution = 0.0f;  // 0 when none is given
  float yResolution = 0.0f;
  uint8_t resolutionInInches = 1;  // 1 dots per inch, 0 no unit
  uint8_t binaryState = QORBinaryState::Unknown;
};

// QORImage owns one pixel buffer of head.bytesPerRow * head.height bytes (or none) and the
// header that describes it. Operations that make a new image return it by value. Every
// failure raises QORException with the code and text of the failed check.
class QORImage {
 public:
  // QORImage() is an empty image: fresh header, no buffer.
  QORImage();
  // QORImage(width, height, bitsPerPixel) sets the header as qorSetImageInfo does; no buffer.
  QORImage(int32_t width, int32_t height, int32_t bitsPerPixel);
  // QORImage(width, height, bitsPerPixel, allocate) also allocates a white buffer when
  // `allocate` is true.
  QORImage(int32_t width, int32_t height, int32_t bitsPerPixel, bool allocate);
  // QORImage(path) loads the file (qorLoadImage) and sets binaryState to Binary when the
  // result is binary and NotBinary otherwise, so a failed load leaves NotBinary. Defined with
  // the other file operations in QORImageFile.cpp.
  explicit QORImage(const std::string& path);
  QORImage(const QORImage& other);
  // The move constructor takes the other image's header and buffer and leaves it empty.
  QORImage(QORImage&& other) noexcept;
  virtual ~QORImage();

  // operator= copies the header (as qorSetImageInfo of the source's six values, plus imageKind
  // and binaryState) and a copy of the buffer, or no buffer when the source has none.
  QORImage& operator=(const QORImage& other);
  QORImage& operator=(QORImage&& other) noexcept;

  // qorSetImageInfo stores the six values; for depths 1 and 8 sets channels 1, for 24 sets 3,
  // and sets bytesPerRow to match. Other depths leave channels and bytesPerRow unchanged. The
  // buffer is not touched.
  void qorSetImageInfo(int32_t width, int32_t height, int32_t bitsPerPixel, float xResolution,
                       float yResolution, uint8_t resolutionInInches);
  // qorAllocImageData replaces the buffer by a new one of bytesPerRow * height bytes, all 255
  // (white). With a bytesPerRow, width or height that is not positive the image is left
  // without buffer. Raises 13 when the buffer cannot be allocated.
  void qorAllocImageData();
  // qorSetImageData installs `buffer` (which may be null) as the pixel buffer, releasing the
  // old one. The header is not changed: the caller makes it match.
  void qorSetImageData(std::unique_ptr<uint8_t[]> buffer);
  // qorGetSafeImageData returns a copy of the whole buffer. Raises 5 without buffer.
  std::unique_ptr<uint8_t[]> qorGetSafeImageData() const;
  // qorHasImageData tells whether the image has a pixel buffer.
  bool qorHasImageData() const { return data != nullptr; }
  // qorGetImageData returns the pixel buffer (null without one); the image keeps ownership.
  uint8_t* qorGetImageData() { return data.get(); }
  const uint8_t* qorGetImageData() const { return data.get(); }
  // qorImageBytes returns bytesPerRow * height computed in 64 bits (0 when either is negative).
  int64_t qorImageBytes() const;
  // qorAllocateBuffer returns an uninitialised buffer of `bytes` bytes without raising, or null
  // when `bytes` is not positive, exceeds kQORMaxImageBytes or cannot be allocated.
  static std::unique_ptr<uint8_t[]> qorAllocateBuffer(int64_t bytes);
  // kQORMaxImageBytes bounds every pixel buffer (2 GiB); larger images count as unallocatable.
  static constexpr int64_t kQORMaxImageBytes = int64_t{1} << 31;

  // qorGetPixelValue returns the byte of an 8-bit pixel; every other depth is read as 1-bit,
  // giving 1 (white) or 0 (black). Raises 7 for imageKind above Gray, 5 without buffer and 7 for
  // (x, y) outside the image.
  uint8_t qorGetPixelValue(int32_t x, int32_t y) const;
  // qorSetPixel stores `value` in an 8-bit pixel; every other depth is written as 1-bit: white
  // when value is not 0. Raises 5 without buffer, 7 for imageKind above Gray or (x, y)
  // outside.
  void qorSetPixel(int32_t x, int32_t y, uint8_t value);
  // qorSetColorPixel writes the three bytes of pixel (x, y) of a 3-channel image; it silently
  // does nothing outside the image, without buffer or on other images (drawing clips this way).
  void qorSetColorPixel(int32_t x, int32_t y, uint8_t b0, uint8_t b1, uint8_t b2);

  // qorSubByteImage returns the w x h rectangle at (x, y) of an 8-bit image as a new 8-bit
  // image with a fresh header. Raises 5 without buffer, 7 for another depth or a rectangle
  // not inside the image.
  QORImage qorSubByteImage(int32_t x, int32_t y, int32_t w, int32_t h) const;
  // qorSubImage returns the w x h rectangle at (x, y) in the source's depth (1, 8 or 24; a
  // 24-bit crop keeps imageKind). Raises 5 without buffer, 7 for a rectangle not inside the
  // image, 11 for another depth.
  QORImage qorSubImage(int32_t x, int32_t y, int32_t w, int32_t h) const;
  // qorGetChannelImage returns byte `channel` (0, 1 or 2) of every pixel of a 24-bit image as
  // an 8-bit image. Raises 5 without buffer, 7 when not 24-bit, 10 for a channel above 2.
  QORImage qorGetChannelImage(int32_t channel) const;
  // qorMergeChannelImage returns the 24-bit image whose pixel bytes are the pixels of c0, c1
  // and c2 in that order. Raises 7 when an input is not 8-bit or the sizes differ; the inputs
  // must have buffers.
  static QORImage qorMergeChannelImage(const QORImage& c0, const QORImage& c1,
                                       const QORImage& c2);

  // qorIsBinary answers from binaryState when it is known (Binary, NotBinary); otherwise a 1-bit
  // image is binary, an 8-bit one when every pixel is 0 or 255, anything else (no buffer
  // included) is not. The answer is not stored.
  bool qorIsBinary() const;
  // qorLoadImage releases the buffer and reads the file chosen by the exact extension forms
  // tif/TIF/Tif/tiff/TIFF/Tiff (page 1), bmp/BMP/Bmp, ppm/PPM/Ppm, jpg/JPG/Jpg/jpeg/JPEG/Jpeg.
  // It returns true and sets binaryState when a buffer was loaded; false for any other
  // extension, an unreadable file or unsupported content. Readers may raise QORException.
  // QORImageFile.cpp holds the extension table.
  bool qorLoadImage(const std::string& path);
  // qorSaveImage writes this image in the format named by the extension of `path` (exact
  // spellings only, no case folding). It returns true for a recognised extension even when the
  // writer fails, and false, creating no file, for any other extension. Writers may throw
  // QORException. TIFF is written with Group 4 for 1-bit images and PackBits otherwise.
  // qorSaveImageChecked (QORImageFile.h) also tells a failed write from a successful one.
  bool qorSaveImage(const std::string& path) const;
  // qorClone returns a heap copy made from (width, height, bitsPerPixel), the buffer and
  // binaryState; resolutions and imageKind are not carried over.
  std::unique_ptr<QORImage> qorClone() const;
  // qorInvert complements every byte of the buffer, pad bits included.
  void qorInvert();

  QORImageHead head;
  // data is the pixel buffer; replace it only through qorSetImageData.
  std::unique_ptr<uint8_t[]> data;
};
