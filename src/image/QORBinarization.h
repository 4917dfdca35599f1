#pragma once
// QORBinarization: the common base of the library's binarizers.

#include "QORImage.h"

// QORBinarization is what every binarizer of the library offers: qorBinarizeImage. Callers hold
// a concrete binarizer (QORGlobalBinarization, QORNiblackBinarization) by value and call it
// directly; the base only keeps that one entry point the same in each.
class QORBinarization {
 public:
  virtual ~QORBinarization() = default;
  // qorBinarizeImage returns an 8-bit image holding only 0 (ink) and 255 (background); the
  // source is not changed.
  virtual QORImage qorBinarizeImage(const QORImage& source) = 0;
};
