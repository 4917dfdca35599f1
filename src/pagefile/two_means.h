#pragma once
// Two-means clustering of integer values (ink profiles, gray samples, ink counts) into a low
// and a high group, and the thresholds taken from it.

#include <vector>

// ClusterCentres holds the lower and the higher centre found by clusterCentres.
struct ClusterCentres {
  int low;
  int high;
};

// clusterCentres returns the two centres of the values after five rounds of two-means
// clustering:
//   1. low starts at the smallest value but at most 255, high at the largest but at least 0.
//   2. Each round, a value strictly nearer to low than to high joins the low group; a value
//      equally far from both joins the high group.
//   3. Each centre becomes its group's sum / (members + 1), in integer division: each group's
//      count starts at 1, so both centres lean toward 0 and an empty group gives 0.
ClusterCentres clusterCentres(const std::vector<int>& values);

// lowClusterMean returns clusterCentres(values).low.
int lowClusterMean(const std::vector<int>& values);

// clusterThreshold returns a threshold between the two centres, at
// high - (high - low) / divisor (integer division toward zero).
//   1. Samples 0 and 255, ten of each: high = 2550 / 11 = 231, low = 0; divisor 3 gives 154,
//      divisor 5 gives 185. No values give 0.
//   2. A divisor below 1 is taken as 1 (the threshold is then the low centre).
int clusterThreshold(const std::vector<int>& values, int divisor);
