#include "pagetools/lines/side_notes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <unordered_map>

#include "pagetools/lines/page_ink.h"

namespace {

constexpr double kJoinDegrees = 15.0;
constexpr int kSmallestGroupTiles = 6;
constexpr int kBridgeTiles = 2;
constexpr double kMergeDegrees = 10.0;
constexpr double kMergeGapChars = 6.0;
constexpr double kSmallestGroupShare = 0.01;
constexpr double kEmbeddedScore = 1.1;
constexpr double kInterleaved = 2.0;
constexpr double kRefineDegrees = 6.0;
constexpr double kRefineStep = 0.5;
constexpr double kHighPassPitch = 0.5;
constexpr double kWindowChars = 3.0;
constexpr double kWindowPitches = 1.5;


// Direction indices count 5-degree steps from -90 degrees.

// Cells is the page's ink counted in square cells of `cell` pixels.
struct Cells {
  int cell = 1;
  int columns = 0;
  int rows = 0;
  std::vector<uint16_t> count;
};

Cells countCells(const PageInk& ink, int cell) {
  Cells cells;
  cells.cell = cell;
  cells.columns = (ink.width + cell - 1) / cell;
  cells.rows = (ink.height + cell - 1) / cell;
  cells.count.assign(static_cast<size_t>(cells.columns) * cells.rows, 0);
  // Each run of a component adds its pixels cell by cell; a count stops at 65535.
  for (const InkComponent& component : ink.components) {
    for (int32_t i = component.firstRun; i < component.firstRun + component.runCount; ++i) {
      const InkRun& run = ink.runs[static_cast<size_t>(i)];
      uint16_t* row = cells.count.data() + static_cast<size_t>(run.row / cell) * cells.columns;
      for (int32_t x = run.start; x < run.end;) {
        const int32_t column = x / cell;
        const int32_t next = std::min(run.end, (column + 1) * cell);
        row[column] = static_cast<uint16_t>(std::min(65535, row[column] + (next - x)));
        x = next;
      }
    }
  }
  return cells;
}

// pointsNear gives the inked cells within `radius` pixels of (cx, cy) as points relative to it.
std::vector<float> pointsNear(const Cells& cells, double cx, double cy, double radius) {
  std::vector<float> points;
  const int c0 = std::max(0, static_cast<int>((cx - radius) / cells.cell));
  const int c1 = std::min(cells.columns - 1, static_cast<int>((cx + radius) / cells.cell));
  const int r0 = std::max(0, static_cast<int>((cy - radius) / cells.cell));
  const int r1 = std::min(cells.rows - 1, static_cast<int>((cy + radius) / cells.cell));
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const uint16_t n = cells.count[static_cast<size_t>(r) * cells.columns + c];
      if (n == 0) continue;
      const double dx = (c + 0.5) * cells.cell - cx;
      const double dy = (r + 0.5) * cells.cell - cy;
      // The square window is cut to a circle, so that its corners do not favour the diagonal
      // directions.
      if (dx * dx + dy * dy > radius * radius) continue;
      points.insert(points.end(), {static_cast<float>(dx), static_cast<float>(dy),
                                   static_cast<float>(n)});
    }
  }
  return points;
}

double bestAngle(const std::vector<float>& points, double from, double to, double step,
                 double bin) {
  double best = from;
  double bestScore = -1.0;
  // The small margin keeps `to` in the search although repeated adding of `step` rounds. On a tie
  // the earlier angle stays.
  for (double a = from; a <= to + 1e-9; a += step) {
    const double score = projectionScore(points, a, bin);
    if (score > bestScore) {
      bestScore = score;
      best = a;
    }
  }
  return best;
}

// Brings an angle into -90 up to but not including 90 degrees: 95 becomes -85, the same line
// direction.
double wrapAngle(double a) {
  while (a < -std::numbers::pi / 2) a += std::numbers::pi;
  while (a >= std::numbers::pi / 2) a -= std::numbers::pi;
  return a;
}

// Extent is a block's span along its direction (u) and across it (v), in pixels.
struct Extent {
  double minU = 1e18;
  double maxU = -1e18;
  double minV = 1e18;
  double maxV = -1e18;
};

// The angle is passed in, not read from the block, so that two blocks can be measured along the
// same axes and their spans compared.
Extent extentOf(const PageInk& ink, const TextBlock& block, double angle) {
  Extent e;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  for (int index : block.members) {
    forEachCorner(ink.components[static_cast<size_t>(index)], [&](double x, double y) {
      e.minU = std::min(e.minU, x * c + y * s);
      e.maxU = std::max(e.maxU, x * c + y * s);
      e.minV = std::min(e.minV, -x * s + y * c);
      e.maxV = std::max(e.maxV, -x * s + y * c);
    });
  }
  return e;
}

// mergeStackedBlocks joins blocks of nearly one direction that lie one above the other across
// it: their spans along the direction overlap by half the shorter one and the blank between
// them is at most kMergeGapChars letters, or one `linePitch` (pixels) where that is more: where
// marks make the letters small beside the lines, two neighbouring lines lie further apart than
// kMergeGapChars letters. The larger block keeps its angle.
void mergeStackedBlocks(const PageInk& ink, double linePitch, std::vector<TextBlock>& blocks) {
  const double widestGap = std::max(kMergeGapChars * ink.charSize, linePitch);
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < blocks.size() && !merged; ++i) {
      for (size_t j = i + 1; j < blocks.size() && !merged; ++j) {
        double diff = std::abs(blocks[i].angle - blocks[j].angle);
        diff = std::min(diff, std::numbers::pi - diff);
        if (diff > radians(kMergeDegrees)) continue;
        const Extent a = extentOf(ink, blocks[i], blocks[i].angle);
        const Extent b = extentOf(ink, blocks[j], blocks[i].angle);
        const double overlap = std::min(a.maxU, b.maxU) - std::max(a.minU, b.minU);
        const double shorter = std::min(a.maxU - a.minU, b.maxU - b.minU);
        const double gap = std::max(a.minV, b.minV) - std::min(a.maxV, b.maxV);
        if (overlap < shorter / 2 || gap > widestGap) continue;
        blocks[i].members.insert(blocks[i].members.end(), blocks[j].members.begin(),
                                 blocks[j].members.end());
        blocks[i].ink += blocks[j].ink;
        blocks.erase(blocks.begin() + static_cast<long>(j));
        merged = true;
      }
    }
  }
}

// inBox tells whether the box centre of component `k` lies in the span `box` along and across
// the direction (c, s) = (cos, sin) of its angle.
bool inBox(const InkComponent& k, double c, double s, const Extent& box) {
  const double x = (k.left + k.right + 1) / 2.0;
  const double y = (k.top + k.bottom + 1) / 2.0;
  const double u = x * c + y * s;
  const double v = -x * s + y * c;
  return u >= box.minU && u <= box.maxU && v >= box.minV && v <= box.maxV;
}

// samplesWithin gives the ink pixels on a grid of `step` pixels, as points (x, y, 1), of the
// components of `a` and `b` whose box centre lies in the span `box` (u and v along and across
// `angle`).
std::vector<float> samplesWithin(const PageInk& ink, const TextBlock& a, const TextBlock& b,
                                 double angle, const Extent& box, int step) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  std::vector<float> points;
  for (const TextBlock* block : {&a, &b}) {
    for (int index : block->members) {
      if (!inBox(ink.components[static_cast<size_t>(index)], c, s, box)) continue;
      forEachGridPixel(ink, index, step, [&](int px, int py) {
        points.insert(points.end(), {static_cast<float>(px), static_cast<float>(py), 1.0f});
      });
    }
  }
  return points;
}

// inkWithin sums the ink of the block's components whose box centre lies in the span `box`
// along and across `angle`.
double inkWithin(const PageInk& ink, const TextBlock& block, double angle, const Extent& box) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  double sum = 0.0;
  for (int index : block.members) {
    const InkComponent& k = ink.components[static_cast<size_t>(index)];
    if (inBox(k, c, s, box)) sum += static_cast<double>(k.ink);
  }
  return sum;
}

// Tiles and cells of findTextBlocks, in pixels.
int cellSize(const PageInk& ink) { return std::max(2, ink.charSize / 4); }
int tileSize(const PageInk& ink) { return 8 * cellSize(ink); }

}  // namespace

double projectionScore(const std::vector<float>& points, double angle, double bin,
                       double highPass) {
  if (points.empty()) return 0.0;
  const double s = -std::sin(angle) / bin;
  const double c = std::cos(angle) / bin;
  // Each point's projection is worked out once, kept for the histogram below.
  const size_t count = points.size() / 3;
  thread_local std::vector<double> projected;
  projected.resize(count);
  double minV = 1e18;
  double maxV = -1e18;
  for (size_t k = 0; k < count; ++k) {
    const double v = points[3 * k] * s + points[3 * k + 1] * c;
    projected[k] = v;
    minV = std::min(minV, v);
    maxV = std::max(maxV, v);
  }
  // Each point is shared between its two nearest bins (see note 1 of the header).
  const int reach = highPass > 0 ? static_cast<int>(std::ceil(3 * highPass)) : 0;
  thread_local std::vector<double> histogram;
  histogram.assign(static_cast<size_t>(maxV - minV) + 2 + 2 * static_cast<size_t>(reach), 0.0);
  double* bins = histogram.data() + reach;
  for (size_t k = 0; k < count; ++k) {
    const double v = projected[k] - minV;
    const size_t b = static_cast<size_t>(v);
    const double f = v - static_cast<double>(b);
    const double w = points[3 * k + 2];
    bins[b] += w * (1.0 - f);
    bins[b + 1] += w * f;
  }
  double sum = 0.0;
  if (reach == 0) {
    for (double h : histogram) sum += h * h;
    return sum;
  }
  // Three box means of one width make a Gaussian of sigma highPass; only what stands above or
  // below it counts.
  const int width =
      2 * static_cast<int>(std::lround((std::sqrt(4 * highPass * highPass + 1) - 1) / 2)) + 1;
  const int n = static_cast<int>(histogram.size());
  // Each pass reads `from` padded by `width` zeros on both sides, so that the running window
  // needs no test at the ends.
  thread_local std::vector<double> from;
  thread_local std::vector<double> to;
  from.assign(static_cast<size_t>(n + 2 * width), 0.0);
  to.assign(static_cast<size_t>(n + 2 * width), 0.0);
  std::copy(histogram.begin(), histogram.end(), from.begin() + width);
  const int half = width / 2;
  for (int pass = 0; pass < 3; ++pass) {
    // to[width + i] is the mean of from[width + i - half .. width + i - half + width - 1]: the
    // window runs in from the first i whose window holds a bin; the zeros it adds and takes
    // off beyond the histogram's ends leave its sum as it would be without them.
    double window = 0.0;
    int i = half + 1 - width;
    for (; i < 0; ++i) {
      window += from[static_cast<size_t>(2 * width + i - half - 1)];
      window -= from[static_cast<size_t>(width + i - half - 1)];
    }
    for (; i < n; ++i) {
      window += from[static_cast<size_t>(2 * width + i - half - 1)];
      window -= from[static_cast<size_t>(width + i - half - 1)];
      to[static_cast<size_t>(width + i)] = window / width;
    }
    std::swap(from, to);
  }
  for (int i = 0; i < n; ++i) {
    const double d = histogram[i] - from[width + i];
    sum += d * d;
  }
  return sum;
}

double refinedBlockAngle(const PageInk& ink, const std::vector<int>& members, double around) {
  std::vector<float> points;
  // The ink pixels on the grid of cellSize pixels.
  for (int index : members) {
    forEachGridPixel(ink, index, cellSize(ink), [&](int x, int y) {
      points.insert(points.end(), {static_cast<float>(x), static_cast<float>(y), 1.0f});
    });
  }
  if (points.size() < 3) return around;
  return wrapAngle(bestAngle(points, around - radians(kRefineDegrees),
                             around + radians(kRefineDegrees), radians(kRefineStep),
                             std::max(1, ink.strokeWidth)));
}

void mergeEmbeddedBlocks(const PageInk& ink, std::vector<TextBlock>& blocks) {
  const int step = cellSize(ink);
  const double bin = std::max(1, ink.strokeWidth);
  for (size_t j = blocks.size(); j-- > 1;) {
    for (size_t i = 0; i < j; ++i) {
      const double angle = blocks[i].angle;
      const Extent a = extentOf(ink, blocks[i], angle);
      const Extent b = extentOf(ink, blocks[j], angle);
      const bool interleaved =
          inkWithin(ink, blocks[i], angle, b) >= kInterleaved * static_cast<double>(blocks[j].ink);
      const double reach = interleaved ? tileSize(ink) : 0.0;
      if (b.minU < a.minU - reach || b.maxU > a.maxU + reach || b.minV < a.minV - reach ||
          b.maxV > a.maxV + reach) {
        continue;
      }
      const std::vector<float> points = samplesWithin(ink, blocks[i], blocks[j], angle, b, step);
      if (projectionScore(points, angle, bin) <
          kEmbeddedScore * projectionScore(points, blocks[j].angle, bin)) {
        continue;
      }
      blocks[i].members.insert(blocks[i].members.end(), blocks[j].members.begin(),
                               blocks[j].members.end());
      blocks[i].ink += blocks[j].ink;
      blocks.erase(blocks.begin() + static_cast<long>(j));
      break;
    }
  }
}

std::vector<TextBlock> findTextBlocks(const PageInk& ink, double linePitch,
                                      TileDirections* tiles) {
  std::vector<TextBlock> blocks;
  if (ink.components.empty()) return blocks;
  const int cell = cellSize(ink);
  const Cells cells = countCells(ink, cell);
  const int tile = tileSize(ink);
  const int tileColumns = (ink.width + tile - 1) / tile;
  const int tileRows = (ink.height + tile - 1) / tile;
  const size_t tileCount = static_cast<size_t>(tileColumns) * tileRows;
  const double radius = std::max(kWindowChars * ink.charSize, kWindowPitches * linePitch);
  const double highPass = kHighPassPitch * linePitch / cell;

  // 1. A direction for every tile with ink (-1: no ink).
  std::vector<int> direction(tileCount, -1);
  std::vector<long> tileInk(tileCount, 0);
  for (int r = 0; r < cells.rows; ++r) {
    for (int c = 0; c < cells.columns; ++c) {
      tileInk[static_cast<size_t>(r * cell / tile) * tileColumns + c * cell / tile] +=
          cells.count[static_cast<size_t>(r) * cells.columns + c];
    }
  }
  const long minTileInk = static_cast<long>(ink.charSize) * ink.strokeWidth;
  for (int tr = 0; tr < tileRows; ++tr) {
    for (int tc = 0; tc < tileColumns; ++tc) {
      const size_t t = static_cast<size_t>(tr) * tileColumns + tc;
      if (tileInk[t] < minTileInk) continue;
      const std::vector<float> points =
          pointsNear(cells, (tc + 0.5) * tile, (tr + 0.5) * tile, radius);
      // Every other direction first, then the two beside the best of those.
      int best = 0;
      double bestScore = -1.0;
      auto tryDirection = [&](int k) {
        k = (k + kTileDirections) % kTileDirections;
        const double score = projectionScore(points, tileAngle(k), cell, highPass);
        if (score > bestScore) {
          bestScore = score;
          best = k;
        }
      };
      for (int k = 0; k < kTileDirections; k += 2) tryDirection(k);
      const int coarse = best;
      tryDirection(coarse - 1);
      tryDirection(coarse + 1);
      direction[t] = best;
    }
  }

  // 2. Groups grown from the inkiest tile not yet taken, over tiles up to kBridgeTiles apart
  //    (so that the blank between two lines is bridged) whose direction is within kJoinDegrees
  //    of the first tile's: a block whose lines bend round a corner cannot drift into one group.
  //    parent[t] is the first tile of t's group.
  std::vector<int> parent(tileCount, -1);
  const int joinSteps = static_cast<int>(kJoinDegrees * kTileDirections / 180.0);
  std::vector<int> byInk;
  for (size_t t = 0; t < tileCount; ++t) {
    if (direction[t] >= 0) byInk.push_back(static_cast<int>(t));
  }
  std::stable_sort(byInk.begin(), byInk.end(), [&](int a, int b) { return tileInk[a] > tileInk[b]; });
  std::deque<int> grow;
  for (int seed : byInk) {
    if (parent[seed] >= 0) continue;
    parent[seed] = seed;
    grow.push_back(seed);
    while (!grow.empty()) {
      const int t = grow.front();
      grow.pop_front();
      const int tr = t / tileColumns;
      const int tc = t % tileColumns;
      for (int r = std::max(0, tr - kBridgeTiles); r <= std::min(tileRows - 1, tr + kBridgeTiles); ++r) {
        for (int c = std::max(0, tc - kBridgeTiles); c <= std::min(tileColumns - 1, tc + kBridgeTiles); ++c) {
          const int n = r * tileColumns + c;
          if (parent[n] >= 0 || direction[n] < 0) continue;
          const int diff = std::abs(direction[seed] - direction[n]);
          if (std::min(diff, kTileDirections - diff) > joinSteps) continue;
          parent[n] = seed;
          grow.push_back(n);
        }
      }
    }
  }
  if (tiles != nullptr) *tiles = {tile, tileColumns, tileRows, direction};
  auto find = [&](int t) { return parent[t]; };
  std::vector<int> groupTiles(tileCount, 0);
  std::vector<long> groupInk(tileCount, 0);
  long pageInk = 0;
  for (size_t t = 0; t < tileCount; ++t) {
    if (direction[t] < 0) continue;
    ++groupTiles[find(static_cast<int>(t))];
    groupInk[find(static_cast<int>(t))] += tileInk[t];
    pageInk += tileInk[t];
  }
  auto large = [&](int group) {
    return groupTiles[group] >= kSmallestGroupTiles && groupInk[group] >= kSmallestGroupShare * pageInk;
  };
  // Every tile takes the group of the nearest tile of a large group (breadth first).
  std::vector<int> label(tileCount, -1);
  std::deque<int> queue;
  for (size_t t = 0; t < tileCount; ++t) {
    if (direction[t] >= 0 && large(find(static_cast<int>(t)))) {
      label[t] = find(static_cast<int>(t));
      queue.push_back(static_cast<int>(t));
    }
  }
  // Without a large group the page is one block, directed by all its tiles.
  constexpr int kWholePage = -2;
  if (queue.empty()) std::fill(label.begin(), label.end(), kWholePage);
  while (!queue.empty()) {
    const int t = queue.front();
    queue.pop_front();
    const int tr = t / tileColumns;
    const int tc = t % tileColumns;
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        const int r = tr + dr;
        const int c = tc + dc;
        if (r < 0 || r >= tileRows || c < 0 || c >= tileColumns) continue;
        const int n = r * tileColumns + c;
        if (label[n] >= 0) continue;
        label[n] = label[t];
        queue.push_back(n);
      }
    }
  }

  // 3. Components to blocks, then each block's angle over all its ink.
  std::unordered_map<int, size_t> blockOf;
  for (size_t i = 0; i < ink.components.size(); ++i) {
    const InkComponent& c = ink.components[i];
    const int tc = ((c.left + c.right) / 2) / tile;
    const int tr = ((c.top + c.bottom) / 2) / tile;
    const int group = label[static_cast<size_t>(tr) * tileColumns + tc];
    auto [it, added] = blockOf.try_emplace(group, blocks.size());
    if (added) {
      // The group's direction: the doubled-angle mean of its tiles' directions.
      double sx = 0.0;
      double sy = 0.0;
      for (size_t t = 0; t < tileCount; ++t) {
        if (label[t] == group && direction[t] >= 0 &&
            (group == kWholePage || find(static_cast<int>(t)) == group)) {
          sx += std::cos(2 * tileAngle(direction[t])) * tileInk[t];
          sy += std::sin(2 * tileAngle(direction[t])) * tileInk[t];
        }
      }
      TextBlock block;
      block.angle = wrapAngle(std::atan2(sy, sx) / 2);
      blocks.push_back(block);
    }
    blocks[it->second].members.push_back(static_cast<int>(i));
    blocks[it->second].ink += c.ink;
  }
  for (TextBlock& block : blocks) block.angle = refinedBlockAngle(ink, block.members, block.angle);
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const TextBlock& a, const TextBlock& b) { return a.ink > b.ink; });
  mergeStackedBlocks(ink, linePitch, blocks);
  mergeEmbeddedBlocks(ink, blocks);
  return blocks;
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

double tileAngle(int k) { return radians(-90.0 + 180.0 * k / kTileDirections); }
