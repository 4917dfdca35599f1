#include "QORGlobalBinarization.h"

#include <algorithm>

#include "QORException.h"
#include "QORImageConverter.h"

namespace {

[[noreturn]] void raise(int code, const char* text, int line) {
  throw QORException(code, text, "..\\src\\QORGlobalBinarization", line);
}

void checkThreshold(int32_t threshold) {
  if (threshold < 0 || threshold > 255)
    raise(14, "<QORGlobalBinarization::qorBinarizeImage()> threshold must between 0 and 255", 10);
}

// thresholdBytes applies the rule to the pixel bytes of an image that is not 1-bit.
void thresholdBytes(QORImage& image, int32_t threshold) {
  // The first width x height bytes are the pixels of an 8-bit image; an image without buffer
  // has nothing to threshold.
  const int64_t pixels =
      std::min(int64_t{std::max(image.head.width, 0)} * std::max(image.head.height, 0),
               image.qorImageBytes());
  uint8_t* p = image.qorGetImageData();
  if (p != nullptr) {
    for (int64_t i = 0; i < pixels; ++i) p[i] = p[i] < threshold ? 0 : 255;
  }
  image.head.binaryState = QORBinaryState::Binary;
}

}  // namespace

QORImage QORGlobalBinarization::qorBinarizeImage(const QORImage& source) {
  checkThreshold(threshold);
  if (source.head.bitsPerPixel == 1) return QORImageConverter::qorBit2Byte(source);
  QORImage work =
      source.head.bitsPerPixel == 24 ? QORImageConverter::qorColor2Gray(source) : source;
  thresholdBytes(work, threshold);
  return work;
}

void QORGlobalBinarization::qorBinarizeInPlace(QORImage& image) const {
  checkThreshold(threshold);
  if (image.head.bitsPerPixel == 1) {
    image = QORImageConverter::qorBit2Byte(image);
    return;
  }
  if (image.head.bitsPerPixel == 24) image = QORImageConverter::qorColor2Gray(image);
  thresholdBytes(image, threshold);
}
