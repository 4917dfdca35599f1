#pragma once
// QORGlobalBinarization: one fixed threshold for the whole image.

#include <cstdint>

#include "QORBinarization.h"

// QORGlobalBinarization binarizes with one threshold:
//   1. A threshold outside 0..255 raises 14 before anything is computed.
//   2. A 1-bit source gives its 0/255 widening whatever the threshold (binaryState untouched).
//   3. A 24-bit source is first weighted to gray; then a byte below the threshold becomes 0
//      and any other 255, and the result has binaryState Binary. Threshold 0 makes all white.
class QORGlobalBinarization : public QORBinarization {
 public:
  explicit QORGlobalBinarization(int32_t threshold = 128) : threshold(threshold) {}
  // qorBinarizeImage returns the thresholded 8-bit image; the source is not changed.
  QORImage qorBinarizeImage(const QORImage& source) override;
  // qorBinarizeInPlace gives `image` the result qorBinarizeImage would return for it. An 8-bit
  // image is thresholded in its own buffer, without a second page; 1- and 24-bit images are
  // replaced by their converted copies first.
  void qorBinarizeInPlace(QORImage& image) const;

  int32_t threshold;
};
