#include "pagetools/lines/medial_ends.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "pagetools/lines/block_raster.h"

namespace {

constexpr double kGoesOnShare = 0.5;

// carryOn moves line i's rows past `end` (stepping by `dir`) along the nearest line that
// reaches further that way (`reaches(j)`), unless its own row's ink goes on past the end.
template <class Reaches>
void carryOn(const BlockRaster& raster, MedialLines& lines, size_t i, int end, int dir,
             double reach, int run, Reaches reaches) {
  std::vector<float>& rows = lines.rows[i];
  const int half = std::max(1, static_cast<int>(lines.pitch / 4));
  auto inkAbout = [&](int first, int last) {
    double sum = 0.0;
    for (int c = std::max(0, first); c <= std::min(raster.columns - 1, last); ++c) {
      const int at = static_cast<int>(std::lround(rows[c]));
      for (int r = std::max(0, at - half); r <= std::min(raster.rows - 1, at + half); ++r) {
        sum += raster.at(c, r);
      }
    }
    return sum;
  };
  const double before = dir > 0 ? inkAbout(end - run, end - 1) : inkAbout(end + 1, end + run);
  const double after = dir > 0 ? inkAbout(end + 1, end + run) : inkAbout(end - run, end - 1);
  if (after > kGoesOnShare * before) return;
  size_t best = lines.rows.size();
  double nearest = reach;
  for (size_t j = 0; j < lines.rows.size(); ++j) {
    if (j == i || !reaches(j)) continue;
    const double d = std::abs(lines.rows[j][end] - rows[end]);
    if (d <= nearest) {
      nearest = d;
      best = j;
    }
  }
  if (best == lines.rows.size()) return;
  const std::vector<float>& along = lines.rows[best];
  const float offset = rows[end] - along[end];
  for (int c = end + dir; c >= 0 && c < static_cast<int>(rows.size()); c += dir) {
    rows[c] = along[c] + offset;
  }
}

}  // namespace

void followNeighbours(const BlockRaster& raster, MedialLines& lines, double reach, int run) {
  const size_t n = lines.rows.size();
  if (n < 2) return;
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Past the last anchor, the lines reaching furthest first, so that a neighbour is already
  // carried on when a shorter line follows it.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return lines.anchors[a].back() > lines.anchors[b].back();
  });
  for (size_t i : order) {
    const int end = lines.anchors[i].back();
    carryOn(raster, lines, i, end, 1, reach, run,
            [&](size_t j) { return lines.anchors[j].back() > end; });
  }
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return lines.anchors[a].front() < lines.anchors[b].front();
  });
  for (size_t i : order) {
    const int end = lines.anchors[i].front();
    carryOn(raster, lines, i, end, -1, reach, run,
            [&](size_t j) { return lines.anchors[j].front() < end; });
  }
}
