#pragma once
// Binarization of an 8-bit page at its own two-cluster threshold.

#include "QORImage.h"

// clusterBinarize samples every eleventh byte of the 8-bit `image` (buffer positions 0, 11,
// 22, ... below width x height; an image of fewer than 12 pixels is sampled once, at 0), takes
// clusterThreshold(samples, divisor) as t, and replaces each of the width x height bytes by
// 255 when it is at least t and 0 otherwise. The image is changed in place; the result is a
// copy of it. Divisor 3 serves -bin, 5 serves -keepline (a threshold nearer the bright level).
// An image without pixels is returned unchanged.
QORImage clusterBinarize(QORImage& image, int divisor);

// clusterBinarizeInPlace is clusterBinarize without the copy: it changes `image` only.
void clusterBinarizeInPlace(QORImage& image, int divisor);
