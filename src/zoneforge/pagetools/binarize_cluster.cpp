/*
 * Derives one cut from a sparse sample and applies it through a 256-entry table, so each pixel
 * costs a lookup instead of a comparison.
 */
#include "pagetools/binarize_cluster.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pagefile/two_means.h"

void clusterBinarizeInPlace(QORImage& image, int divisor) {
  uint8_t* pixels = image.qorGetImageData();
  if (pixels == nullptr || image.head.width <= 0 || image.head.height <= 0) return;
  // The product is taken in 64 bits to avoid overflow, then capped at qorImageBytes().
  const int64_t count = std::min(int64_t{image.head.width} * image.head.height,
                                 image.qorImageBytes());
  std::vector<int> samples;
  samples.reserve(static_cast<size_t>(count / 11 + 1));
  for (int64_t i = 0; i < count; i += 11) samples.push_back(pixels[i]);
  const int t = clusterThreshold(samples, divisor);
  uint8_t table[256];
  for (int v = 0; v < 256; ++v) table[v] = v >= t ? 255 : 0;
  for (int64_t i = 0; i < count; ++i) pixels[i] = table[pixels[i]];
}
