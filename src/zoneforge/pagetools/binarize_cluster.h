#pragma once
// Binarization of an 8-bit page at its own two-cluster threshold.

#include "QORImage.h"

// clusterBinarizeInPlace samples every eleventh byte of the 8-bit `image` (buffer positions 0,
// 11, 22, ... below width x height; an image of fewer than 12 pixels is sampled once, at 0),
// takes clusterThreshold(samples, divisor) as t, and replaces each of the width x height bytes
// by 255 when it is at least t and 0 otherwise, in place. Divisor 3 serves -bin, 5 serves
// -keepline (a threshold nearer the bright level). An image without pixels is left unchanged.
void clusterBinarizeInPlace(QORImage& image, int divisor);
