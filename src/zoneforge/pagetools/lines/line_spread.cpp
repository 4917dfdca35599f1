/*
 * Judges how far ink spreads across a line in each bin from running totals alone: count, sum and
 * sum of squares.
 */
#include "pagetools/lines/line_spread.h"

#include <algorithm>
#include <numeric>

LineSpread::LineSpread(double u0, double width, size_t bins)
    : u0_(u0),
      perWidth_(1.0 / width),
      last_(std::max<size_t>(1, bins) - 1),
      n_(last_ + 1),
      s_(last_ + 1),
      ss_(last_ + 1) {}

double LineSpread::thickInk(double limit) const {
  double thick = 0.0;
  for (size_t b = 0; b < n_.size(); ++b) {
    if (n_[b] == 0) continue;
    const double mean = s_[b] / n_[b];
    // Variance against the squared limit: values 2 and 6 give 20 - 16 = 4.
    if (ss_[b] / n_[b] - mean * mean > limit * limit) thick += n_[b];
  }
  return thick;
}

double LineSpread::ink() const { return std::accumulate(n_.begin(), n_.end(), 0.0); }
