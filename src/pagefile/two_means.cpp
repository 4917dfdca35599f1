/*
 * Splits integers into a low and a high group and derives a threshold from the two centres, which
 * are recomputed on each call.
 */
#include "pagefile/two_means.h"

#include <algorithm>
#include <cstdint>

ClusterCentres clusterCentres(const std::vector<int>& values) {
  int64_t low = 255;
  int64_t high = 0;
  for (int v : values) {
    low = std::min<int64_t>(low, v);
    high = std::max<int64_t>(high, v);
  }
  for (int round = 0; round < 5; ++round) {
    int64_t lowSum = 0;
    int64_t highSum = 0;
    int64_t lowCount = 1;
    int64_t highCount = 1;
    for (int v : values) {
      const int64_t toLow = v > low ? v - low : low - v;
      const int64_t toHigh = v > high ? v - high : high - v;
      if (toLow < toHigh) {
        lowSum += v;
        ++lowCount;
      } else {
        highSum += v;
        ++highCount;
      }
    }
    // For 10, 10, 200 the first round gives low = 20 / 3 = 6 and high = 200 / 2 = 100, and later
    // rounds keep both. Divisor 2 then gives the threshold 100 - 94 / 2 = 53.
    low = lowSum / lowCount;
    high = highSum / highCount;
  }
  return {static_cast<int>(low), static_cast<int>(high)};
}

int lowClusterMean(const std::vector<int>& values) { return clusterCentres(values).low; }

int clusterThreshold(const std::vector<int>& values, int divisor) {
  const ClusterCentres centres = clusterCentres(values);
  const int64_t high = centres.high;
  return static_cast<int>(high - (high - centres.low) / std::max(divisor, 1));
}
