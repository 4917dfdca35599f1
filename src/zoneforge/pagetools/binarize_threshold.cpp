#include "pagetools/binarize_threshold.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

int clusterThreshold(const std::vector<int>& values, int divisor) {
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
      if (std::llabs(v - low) < std::llabs(v - high)) {
        lowSum += v;
        ++lowCount;
      } else {
        highSum += v;
        ++highCount;
      }
    }
    high = highSum / highCount;
    low = lowSum / lowCount;
  }
  return static_cast<int>(high - (high - low) / std::max(divisor, 1));
}
