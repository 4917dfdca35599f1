/*
 * Places the threshold 1/divisor of the way down from the high centre to the low one.
 */
#include "pagetools/binarize_threshold.h"

#include <algorithm>
#include <cstdint>

#include "segmentation/cut_finder.h"

int clusterThreshold(const std::vector<int>& values, int divisor) {
  const ClusterCentres centres = clusterCentres(values);
  const int64_t high = centres.high;
  // Centres 40 and 220 give 220 - 60 = 160 for divisor 3. A divisor below 1 counts as 1, which
  // yields the low centre.
  return static_cast<int>(high - (high - centres.low) / std::max(divisor, 1));
}
