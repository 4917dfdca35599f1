#include "QORImageConverter.h"

// Bodies follow in the next change.
QORImage QORImageConverter::qorBit2Byte(const QORImage&) { return {}; }
QORImage QORImageConverter::qorGray2Color(const QORImage&) { return {}; }
QORImage QORImageConverter::qorBit2Color(const QORImage&) { return {}; }
QORImage QORImageConverter::qorByte2Bit(const QORImage&, int32_t) { return {}; }
QORImage QORImageConverter::qorColor2Gray(const QORImage&) { return {}; }
QORImage QORImageConverter::qorDownscaleColor2Binary_threshold(const QORImage&, int32_t, int32_t,
                                                               int32_t) {
  return {};
}
QORImage QORImageConverter::qorDownscaleColor2Binary_percentThreshold(const QORImage&, double) {
  return {};
}
QORImage QORImageConverter::qorConvertImage(const QORImage&, int32_t) { return {}; }
std::unique_ptr<QORImage> qorNewBit2Byte(const QORImage*) { return nullptr; }
std::unique_ptr<QORImage> qorNewGray2Color(const QORImage*) { return nullptr; }
std::unique_ptr<QORImage> qorNewBit2Color(const QORImage*) { return nullptr; }
std::unique_ptr<QORImage> qorNewByte2Bit(const QORImage*, int32_t) { return nullptr; }
std::unique_ptr<QORImage> qorNewColor2Gray(const QORImage*) { return nullptr; }
std::unique_ptr<QORImage> qorNewChannelImage(const QORImage*, int32_t) { return nullptr; }
std::unique_ptr<QORImage> qorNewMergeChannels(const QORImage*, const QORImage*, const QORImage*) {
  return nullptr;
}
std::unique_ptr<QORImage> qorNewColor2Binary_threshold(const QORImage*, int32_t, int32_t,
                                                       int32_t) {
  return nullptr;
}
std::unique_ptr<QORImage> qorNewColor2Binary_percentThreshold(const QORImage*, double) {
  return nullptr;
}
std::unique_ptr<QORImage> qorNewConvertImage(const QORImage*, int32_t) { return nullptr; }
