#include "QORGlobalBinarization.h"

#include <algorithm>

#include "QORException.h"
#include "QORImageConverter.h"

namespace {

[[noreturn]] void raise(int code, const char* text, int line) {
  throw QORException(code, text, "..\\src\\QORGlobalBinarization", line);
}

}  // namespace

QORImage QORGlobalBinarization::qorBinarizeImage(const QORImage& source) {
  if (threshold < 0 || threshold > 255)
    raise(14, "<QORGlobalBinarization::qorBinarizeImage()> threshold must between 0 and 255", 10);
  if (source.head.bitsPerPixel == 1) return QORImageConverter::qorBit2Byte(source);
  QORImage work =
      source.head.bitsPerPixel == 24 ? QORImageConverter::qorColor2Gray(source) : source;
  // The first width x height bytes are the pixels of an 8-bit image; a copy without buffer has
  // nothing to threshold.
  const int64_t pixels =
      std::min(int64_t{std::max(source.head.width, 0)} * std::max(source.head.height, 0),
               work.qorImageBytes());
  uint8_t* p = work.qorGetImageData();
  if (p != nullptr) {
    const int32_t t = threshold;
    for (int64_t i = 0; i < pixels; ++i) p[i] = p[i] < t ? 0 : 255;
  }
  work.head.binaryState = 1;
  return work;
}
