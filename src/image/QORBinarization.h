#pragma once
// QORBinarization: the interface of the library's binarizers.

#include <cstdint>

#include "QORImage.h"

// QORBinarization turns an image into an 8-bit image holding only 0 (ink) and 255
// (background). Modes hold a binarizer by value and call qorBinarizeImage through this class.
class QORBinarization {
 public:
  virtual ~QORBinarization() = default;
  // qorBinarizeImage returns the binarized image; the source is not changed.
  virtual QORImage qorBinarizeImage(const QORImage& source) = 0;
  // qorGetParameter is a hook for binarizer parameters; no binarizer uses it, it returns 0.
  virtual int qorGetParameter(int32_t which) { (void)which; return 0; }
  // qorSetParameter is a hook for binarizer parameters; no binarizer uses it, it does nothing.
  virtual void qorSetParameter(int32_t value) { (void)value; }
};
