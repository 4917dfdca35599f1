#include "pagetools/lines/medial_ends.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// carryOn moves line i's rows past `end` (stepping by `dir`) along the nearest line that reaches
// further in that direction; `reaches(j)` tells whether line j does.
template <class Reaches>
void carryOn(MedialLines& lines, size_t i, int end, int dir, double reach, Reaches reaches) {
  std::vector<float>& rows = lines.rows[i];
  size_t best = lines.rows.size();
  double nearest = reach;
  for (size_t j = 0; j < lines.rows.size(); ++j) {
    if (j == i || !reaches(j)) continue;
    const double d = std::abs(lines.rows[j][end] - rows[end]);
    if (d <= nearest) nearest = d, best = j;
  }
  if (best == lines.rows.size()) return;
  const std::vector<float>& along = lines.rows[best];
  const float offset = rows[end] - along[end];
  for (int c = end + dir; c >= 0 && c < static_cast<int>(rows.size()); c += dir) {
    rows[c] = along[c] + offset;
  }
}

}  // namespace

void followNeighbours(MedialLines& lines, double reach) {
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
    carryOn(lines, i, end, 1, reach, [&](size_t j) { return lines.anchors[j].back() > end; });
  }
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return lines.anchors[a].front() < lines.anchors[b].front();
  });
  for (size_t i : order) {
    const int end = lines.anchors[i].front();
    carryOn(lines, i, end, -1, reach, [&](size_t j) { return lines.anchors[j].front() < end; });
  }
}
