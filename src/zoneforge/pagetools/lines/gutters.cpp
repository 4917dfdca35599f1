/*
 * Slides a window of fixed width over the columns and, using per-row prefix sums to test for ink,
 * keeps the tallest blank run of rows with enough inked rows on both sides.
 */
#include "pagetools/lines/gutters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kWidthChars = 1.5;
constexpr double kWidthPitches = 0.5;
constexpr double kHeightPitches = 3.0;
constexpr double kSideChars = 4.0;
constexpr double kSideShare = 0.4;

}  // namespace

Gutter findGutter(const BlockRaster& raster, double charCells, double pitch) {
  Gutter best;
  // With charCells 4 and pitch 20 this is max(6, 10) = 10 cells.
  const int width = std::max(
      1, static_cast<int>(std::lround(std::max(kWidthChars * charCells, kWidthPitches * pitch))));
  const int side = std::max(1, static_cast<int>(std::lround(kSideChars * charCells)));
  const int height = std::max(1, static_cast<int>(std::lround(kHeightPitches * pitch)));
  const int columns = raster.columns;
  if (columns < 2 * side + width || raster.rows < height) return best;
  // Occupied cells counted along each row: filled[r * (columns + 1) + c] for columns 0 .. c - 1.
  std::vector<int> filled(static_cast<size_t>(raster.rows) * (columns + 1), 0);
  for (int r = 0; r < raster.rows; ++r) {
    int* row = &filled[static_cast<size_t>(r) * (columns + 1)];
    for (int c = 0; c < columns; ++c) row[c + 1] = row[c] + (raster.at(c, r) > 0 ? 1 : 0);
  }
  auto count = [&](int r, int from, int to) {
    const int* row = &filled[static_cast<size_t>(r) * (columns + 1)];
    return row[to] - row[from];
  };
  // The bounds keep both side strips inside the raster, so count never reads past a row's sums.
  for (int c = side; c + width + side <= columns; ++c) {
    int runStart = 0;
    int left = 0;
    int right = 0;
    // The extra step at r == raster.rows closes a run that reaches the last row.
    for (int r = 0; r <= raster.rows; ++r) {
      if (r < raster.rows && count(r, c, c + width) == 0) {
        left += count(r, c - side, c) > 0 ? 1 : 0;
        right += count(r, c + width, c + width + side) > 0 ? 1 : 0;
        continue;
      }
      const int run = r - runStart;
      // Each side is counted separately: a run of 10 rows needs 4 inked rows on the left and 4 on
      // the right, not necessarily the same ones. The strict comparison keeps the leftmost, then
      // topmost, of equally tall bands.
      if (run >= height && left >= kSideShare * run && right >= kSideShare * run &&
          run > best.bottom - best.top) {
        best = {c, c + width, runStart, r};
      }
      runStart = r + 1;
      left = right = 0;
    }
  }
  return best;
}
