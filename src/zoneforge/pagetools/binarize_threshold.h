#pragma once
// The two-cluster threshold shared by the binarization modes and the text-line finder.

#include <vector>

// clusterThreshold splits `values` into a low and a high cluster and returns a threshold
// between their means, at high - (high - low) / divisor (integer division toward zero).
//   1. low starts at the smallest value but at most 255, high at the largest but at least 0.
//   2. Five rounds: a value goes to the low cluster when it is strictly nearer to low than to
//      high (a tie goes high); then each mean is the cluster's sum / (members + 1), so both
//      means lean slightly toward 0.
//   3. Samples 0 and 255, ten of each: high = 2550 / 11 = 231, low = 0; divisor 3 gives 154,
//      divisor 5 gives 185. No values give 0.
//   4. A divisor below 1 is taken as 1 (the threshold is then the low mean).
int clusterThreshold(const std::vector<int>& values, int divisor);
