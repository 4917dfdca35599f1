#include "QORImage.h"

// Bodies follow in the next change.
QORImage::QORImage() = default;
QORImage::QORImage(int32_t, int32_t, int32_t) {}
QORImage::QORImage(int32_t, int32_t, int32_t, bool) {}
QORImage::QORImage(const std::string&) {}
QORImage::QORImage(const QORImage&) {}
QORImage::QORImage(QORImage&&) noexcept {}
QORImage::~QORImage() = default;
QORImage& QORImage::operator=(const QORImage&) { return *this; }
QORImage& QORImage::operator=(QORImage&&) noexcept { return *this; }
void QORImage::qorSetImageInfo(int32_t, int32_t, int32_t, float, float, uint8_t) {}
void QORImage::qorAllocImageData() {}
void QORImage::qorSetImageData(std::unique_ptr<uint8_t[]> buffer) { data = std::move(buffer); }
std::unique_ptr<uint8_t[]> QORImage::qorGetSafeImageData() const { return nullptr; }
int64_t QORImage::qorImageBytes() const { return 0; }
uint8_t QORImage::qorGetPixelValue(int32_t, int32_t) const { return 0; }
void QORImage::qorSetPixel(int32_t, int32_t, uint8_t) {}
void QORImage::qorSetColorPixel(int32_t, int32_t, uint8_t, uint8_t, uint8_t) {}
QORImage QORImage::qorSubByteImage(int32_t, int32_t, int32_t, int32_t) const { return {}; }
QORImage QORImage::qorSubImage(int32_t, int32_t, int32_t, int32_t) const { return {}; }
QORImage QORImage::qorGetChannelImage(int32_t) const { return {}; }
QORImage QORImage::qorMergeChannelImage(const QORImage&, const QORImage&, const QORImage&) {
  return {};
}
bool QORImage::qorIsBinary() const { return false; }
bool QORImage::qorLoadImage(const std::string&) { return false; }
bool QORImage::qorSaveImage(const std::string&) const { return false; }
std::unique_ptr<QORImage> QORImage::qorClone() const { return nullptr; }
void QORImage::qorInvert() {}
