#pragma once
// QORNiblackBinarization: a local threshold from the mean and spread of each pixel's window.

#include <cstdint>

#include "QORBinarization.h"

// QORNiblackBinarization marks a pixel as ink when its gray value p lies below the mean of
// its window and ((mean - p) * 100 / K)^2 >= variance, K = |trunc(k * 100)|: Niblack's rule
// p <= mean + k * deviation for a negative k, in integers. Windows are clipped at the page
// border; their sums come from running prefix-sum tables.
//   1. A window whose variance is not above minStdDev^2 is blank: the pixel and the rest of
//      the window's columns to its right become background, and the window's columns are
//      settled as background in the rows below down to the window's last row.
//   2. After thresholding, an ink component survives only when its width and height both
//      lie in s + 1 .. 800 (s = 1, 2 or 3 by page size: below 500, below 1500, larger) and
//      the mean edge strength of the 3 x 3 smoothed gray along its outline is at least
//      minEdgeStrength (a component without outline pixels passes).
//   3. A 1-bit source gives its 0/255 widening and a source with binaryState 1 its gray form;
//      nothing else is done for them.
//   4. K below 1 (|k| < 0.01) is taken as 1. A source without pixels or of another depth than
//      1, 8 and 24 gives an image without pixels.
// The result is 8-bit, only 0 and 255, with binaryState 1. The source is not changed.
class QORNiblackBinarization : public QORBinarization {
 public:
  QORNiblackBinarization(int32_t windowWidth = 15, int32_t windowHeight = 15, double k = -0.2,
                         int32_t minStdDev = 5, int32_t minEdgeStrength = 50)
      : windowWidth(windowWidth),
        windowHeight(windowHeight),
        k(k),
        minStdDev(minStdDev),
        minEdgeStrength(minEdgeStrength) {}

  // qorBinarizeImage returns the binarized image (see the class comment).
  QORImage qorBinarizeImage(const QORImage& source) override;

  int32_t windowWidth;      // width of the local window
  int32_t windowHeight;     // height of the local window
  double k;                 // Niblack factor
  int32_t minStdDev;        // a window whose variance is not above minStdDev^2 is blank
  int32_t minEdgeStrength;  // least mean edge strength of a kept component
};
