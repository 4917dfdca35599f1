/*
 * Finds a cut between two neighbouring text lines that crosses as little ink as possible.
 * blurEnergy spreads the ink over neighbouring cells, so that passing close to a stroke costs
 * something too, and findSeam runs a cheapest-path search from left to right over the result, then
 * walks the stored moves back. Columns where the lines lie too close keep the midway row.
 */
#include "pagetools/lines/seams.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pagetools/lines/block_raster.h"

BlockRaster blurEnergy(const BlockRaster& raster) {
  // The copy takes the sums while the reads stay on the unblurred input; blurring in place would
  // count cells already summed.
  BlockRaster out = raster;
  for (int r = 0; r < raster.rows; ++r) {
    for (int c = 0; c < raster.columns; ++c) {
      int sum = 0;
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          const int cc = c + dc;
          const int rr = r + dr;
          if (cc >= 0 && cc < raster.columns && rr >= 0 && rr < raster.rows) sum += raster.at(cc, rr);
        }
      }
      out.ink[static_cast<size_t>(r) * raster.columns + c] = static_cast<uint16_t>(std::min(sum, 65535));
    }
  }
  return out;
}

std::vector<float> findSeam(const BlockRaster& raster, const std::vector<float>& upper,
                            const std::vector<float>& lower) {
  const int columns = raster.columns;
  std::vector<float> seam(static_cast<size_t>(columns));
  std::vector<int> lo(static_cast<size_t>(columns));
  std::vector<int> hi(static_cast<size_t>(columns));
  for (int c = 0; c < columns; ++c) {
    // Lines at rows 4.2 and 12.7 leave rows 6 to 11 for the path.
    lo[c] = std::clamp(static_cast<int>(std::ceil(upper[c])) + 1, 0, raster.rows - 1);
    hi[c] = std::clamp(static_cast<int>(std::floor(lower[c])) - 1, 0, raster.rows - 1);
    // This is the fallback, and also the middle that `energy` measures from, so a stretch's seam
    // may be overwritten only after its costs are computed.
    seam[c] = (upper[c] + lower[c]) / 2;
  }
  // Energies of the neighbourhoods; the pull towards the middle is one ink pixel at the lines.
  auto energy = [&](int c, int r) {
    const double sum = raster.at(c, r);
    const double half = std::max(1.0, (lower[c] - upper[c]) / 2.0);
    const double off = std::abs(r - seam[c]) / half;
    // With lines at rows 4 and 12, row 10 is half way out and adds 0.25, while one counted ink
    // pixel adds 4. The pull mostly decides between equally blank rows.
    return sum * 4 + off * off;
  };
  constexpr double kInfinite = std::numeric_limits<double>::infinity();
  const int rows = raster.rows;
  std::vector<double> cost(static_cast<size_t>(rows), kInfinite);
  std::vector<double> next(static_cast<size_t>(rows), kInfinite);
  std::vector<int8_t> step(static_cast<size_t>(columns) * rows, 0);
  auto usable = [&](int c) { return hi[c] - lo[c] >= 0 && lower[c] - upper[c] >= 3; };
  int start = 0;
  // The path is found separately over each run of columns where the lines leave room.
  while (start < columns) {
    if (!usable(start)) {
      ++start;
      continue;
    }
    int end = start;
    while (end < columns && usable(end)) ++end;
    // Rows outside lo .. hi stay infinite, which bars the path from them.
    std::fill(cost.begin(), cost.end(), kInfinite);
    for (int r = lo[start]; r <= hi[start]; ++r) cost[r] = energy(start, r);
    for (int c = start + 1; c < end; ++c) {
      std::fill(next.begin(), next.end(), kInfinite);
      for (int r = lo[c]; r <= hi[c]; ++r) {
        double best = kInfinite;
        int8_t move = 0;
        for (int d = -1; d <= 1; ++d) {
          const int from = r - d;
          if (from < 0 || from >= rows) continue;
          // A slanting step costs 0.5 more, so the path does not wander over blank ground.
          const double candidate = cost[from] + (d != 0 ? 0.5 : 0.0);
          if (candidate < best) {
            best = candidate;
            move = static_cast<int8_t>(d);
          }
        }
        // A row the previous column cannot reach joins from its nearest reachable row.
        if (best == kInfinite) {
          // With a previous band of 3 to 5, row 8 joins from row 5 at an extra cost of 3 and
          // stores move 1.
          const int from = std::clamp(r, lo[c - 1], hi[c - 1]);
          best = cost[from] + std::abs(r - from);
          move = static_cast<int8_t>(std::clamp(r - from, -1, 1));
        }
        next[r] = best + energy(c, r);
        step[static_cast<size_t>(c) * rows + r] = move;
      }
      std::swap(cost, next);
    }
    int r = static_cast<int>(std::min_element(cost.begin(), cost.end()) - cost.begin());
    for (int c = end - 1; c >= start; --c) {
      seam[c] = static_cast<float>(r) + 0.5f;
      // The clamp undoes such a jump: 8 - 1 is 7, clamped to the previous band's 5, the row the
      // cost came from.
      if (c > start) r = std::clamp(r - step[static_cast<size_t>(c) * rows + r], lo[c - 1], hi[c - 1]);
    }
    start = end;
  }
  return seam;
}
