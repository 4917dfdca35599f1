#pragma once
// How thick a found line's ink lies across it: the measure by which two segmentations of one
// block are compared without any truth.

#include <algorithm>
#include <cstddef>
#include <vector>

// LineSpread counts a line's ink in bins along the line (u, `width` pixels from `u0`) with the
// sums of its places across it (v), so that each bin's spread across the line is known.
class LineSpread {
 public:
  LineSpread(double u0, double width, size_t bins);

  // add counts one ink pixel at (u, v); a u outside the bins counts in the nearest one.
  void add(double u, double v) {
    const double at = (u - u0_) * perWidth_;
    const size_t b = at <= 0 ? 0 : std::min(last_, static_cast<size_t>(at));
    n_[b] += 1;
    s_[b] += v;
    ss_[b] += v * v;
  }

  // thickInk gives the ink of the bins whose standard deviation across the line exceeds
  // `limit` pixels: ink of two rows taken as one line.
  double thickInk(double limit) const;

  // ink gives the count of every pixel added.
  double ink() const;

 private:
  double u0_;
  double perWidth_;
  size_t last_;
  std::vector<double> n_;
  std::vector<double> s_;
  std::vector<double> ss_;
};
