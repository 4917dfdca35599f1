#include "pagetools/lines/block_split.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <numbers>

#include "pagetools/lines/page_ink.h"

namespace {

constexpr double kSplitGain = 3.0;
constexpr double kPartsGain = 1.15;
constexpr int kSmallestPartTiles = 6;
constexpr double kSmallestPartShare = 0.01;
constexpr int kBridgeTiles = 2;
constexpr int kCellsPerTile = 8;
constexpr double kHighPassPitch = 0.5;
constexpr double kWindowChars = 3.0;
constexpr double kWindowPitches = 1.5;



double wrapAngle(double a) {
  while (a < -std::numbers::pi / 2) a += std::numbers::pi;
  while (a >= std::numbers::pi / 2) a -= std::numbers::pi;
  return a;
}

std::vector<float> gridPoints(const PageInk& ink, const std::vector<int>& members, int step) {
  std::vector<float> points;
  for (int index : members) {
    forEachGridPixel(ink, index, step, [&](int x, int y) {
      points.insert(points.end(), {static_cast<float>(x), static_cast<float>(y), 1.0f});
    });
  }
  return points;
}

// Arc is the tiles of a run of directions: their ink, their mean direction (of the doubled
// angles) and their spread about it (ink less the length of the doubled angles' weighted sum).
struct Arc {
  double ink = 0.0;
  double angle = 0.0;
  double spread = 0.0;
};

// DirectionInk is the tiles' ink per direction, and that ink times the cosine and sine of the
// doubled angle.
struct DirectionInk {
  double ink[kTileDirections] = {};
  double x[kTileDirections] = {};
  double y[kTileDirections] = {};
};

// arcOf gives the arc of the `length` directions from `first` on (modulo kTileDirections).
Arc arcOf(const DirectionInk& d, int first, int length) {
  Arc arc;
  double sx = 0.0;
  double sy = 0.0;
  for (int k = first; k < first + length; ++k) {
    sx += d.x[k % kTileDirections];
    sy += d.y[k % kTileDirections];
    arc.ink += d.ink[k % kTileDirections];
  }
  arc.angle = wrapAngle(std::atan2(sy, sx) / 2);
  arc.spread = arc.ink - std::hypot(sx, sy);
  return arc;
}

// Split is a block's members cut in two: `part` (the candidate note, turned `partAngle`) and
// `rest`.
struct Split {
  std::vector<int> part;
  std::vector<int> rest;
  double partAngle = 0.0;
};

// candidateSplit gives the block's tiles of its second direction (note 1 of the header), or an
// empty part.
Split candidateSplit(const PageInk& ink, const TileDirections& tiles, const TextBlock& block,
                     double pageInk) {
  Split split;
  std::vector<int> tileOf;
  std::map<int, double> weight;
  for (int index : block.members) {
    const InkComponent& c = ink.components[static_cast<size_t>(index)];
    const int tc = std::min(tiles.columns - 1, ((c.left + c.right) / 2) / tiles.tile);
    const int tr = std::min(tiles.rows - 1, ((c.top + c.bottom) / 2) / tiles.tile);
    const int t = tr * tiles.columns + tc;
    tileOf.push_back(t);
    if (tiles.direction[static_cast<size_t>(t)] >= 0) weight[t] += static_cast<double>(c.ink);
  }
  // The two arcs of directions whose tiles spread least about their own mean direction.
  DirectionInk histogram;
  for (const auto& [t, w] : weight) {
    const int k = tiles.direction[static_cast<size_t>(t)];
    histogram.ink[k] += w;
    histogram.x[k] += w * std::cos(2 * tileAngle(k));
    histogram.y[k] += w * std::sin(2 * tileAngle(k));
  }
  double least = std::numeric_limits<double>::max();
  int arcFirst = 0;
  int arcLength = 0;
  for (int first = 0; first < kTileDirections; ++first) {
    for (int length = 1; length < kTileDirections; ++length) {
      const Arc a = arcOf(histogram, first, length);
      const Arc b = arcOf(histogram, first + length, kTileDirections - length);
      if (a.ink > 0 && b.ink > 0 && a.spread + b.spread < least) {
        least = a.spread + b.spread;
        arcFirst = first;
        arcLength = length;
      }
    }
  }
  if (arcLength == 0) return split;
  const Arc arcs[2] = {arcOf(histogram, arcFirst + arcLength, kTileDirections - arcLength),
                       arcOf(histogram, arcFirst, arcLength)};
  std::map<int, int> group;
  for (const auto& [t, w] : weight) {
    const int k = tiles.direction[static_cast<size_t>(t)];
    group[t] = (k - arcFirst + kTileDirections) % kTileDirections < arcLength ? 1 : 0;
  }
  const int other = arcs[1].ink <= arcs[0].ink ? 1 : 0;
  // The inkiest set of tiles of the other direction, chained at most kBridgeTiles apart.
  std::map<int, int> chain;
  int bestChain = -1;
  double bestInk = 0.0;
  int bestTiles = 0;
  for (const auto& [seed, g] : group) {
    if (g != other || chain.count(seed) > 0) continue;
    chain[seed] = seed;
    std::deque<int> grow{seed};
    double sum = 0.0;
    int count = 0;
    while (!grow.empty()) {
      const int t = grow.front();
      grow.pop_front();
      sum += weight[t];
      ++count;
      const int tr = t / tiles.columns;
      const int tc = t % tiles.columns;
      for (int r = std::max(0, tr - kBridgeTiles); r <= std::min(tiles.rows - 1, tr + kBridgeTiles);
           ++r) {
        for (int c = std::max(0, tc - kBridgeTiles);
             c <= std::min(tiles.columns - 1, tc + kBridgeTiles); ++c) {
          const int n = r * tiles.columns + c;
          const auto it = group.find(n);
          if (it == group.end() || it->second != other || chain.count(n) > 0) continue;
          chain[n] = seed;
          grow.push_back(n);
        }
      }
    }
    if (sum > bestInk) {
      bestInk = sum;
      bestChain = seed;
      bestTiles = count;
    }
  }
  if (bestTiles < kSmallestPartTiles || bestInk < kSmallestPartShare * pageInk) return split;
  for (size_t m = 0; m < block.members.size(); ++m) {
    const auto it = chain.find(tileOf[m]);
    (it != chain.end() && it->second == bestChain ? split.part : split.rest)
        .push_back(block.members[m]);
  }
  split.partAngle = arcs[other].angle;
  return split;
}

// Grid is the ink of some components counted in square cells of `cell` pixels from (x0, y0).
struct Grid {
  int x0 = 0;
  int y0 = 0;
  int columns = 0;
  int rows = 0;
  int cell = 1;
  std::vector<float> count;

  void add(const PageInk& ink, int index, float sign) {
    forEachInkPixel(ink, index, [&](int x, int y) {
      count[static_cast<size_t>((y - y0) / cell) * columns + (x - x0) / cell] += sign;
    });
  }
};

Grid gridOver(const PageInk& ink, const std::vector<int>& box, int cell) {
  Grid g;
  g.cell = cell;
  g.x0 = ink.width;
  g.y0 = ink.height;
  int x1 = 0;
  int y1 = 0;
  for (int index : box) {
    const InkComponent& c = ink.components[static_cast<size_t>(index)];
    g.x0 = std::min(g.x0, static_cast<int>(c.left));
    g.y0 = std::min(g.y0, static_cast<int>(c.top));
    x1 = std::max(x1, static_cast<int>(c.right));
    y1 = std::max(y1, static_cast<int>(c.bottom));
  }
  g.columns = (x1 - g.x0) / cell + 1;
  g.rows = (y1 - g.y0) / cell + 1;
  g.count.assign(static_cast<size_t>(g.columns) * g.rows, 0.0f);
  return g;
}

// windowOf gives the inked cells of `g` within `reach` cells of cell (cc, cr) as points.
void windowOf(const Grid& g, int cc, int cr, int reach, std::vector<float>& points) {
  points.clear();
  for (int r = std::max(0, cr - reach); r <= std::min(g.rows - 1, cr + reach); ++r) {
    for (int c = std::max(0, cc - reach); c <= std::min(g.columns - 1, cc + reach); ++c) {
      const float n = g.count[static_cast<size_t>(r) * g.columns + c];
      if (n <= 0.0f || (r - cr) * (r - cr) + (c - cc) * (c - cc) > reach * reach) continue;
      points.insert(points.end(),
                    {static_cast<float>(c * g.cell), static_cast<float>(r * g.cell), n});
    }
  }
}

// reassign gives each member of the block to the part whose lines it lies on: the part whose
// ink within `radius` of it, projected along that part's angle, correlates best (above the
// Gaussian mean) with the member's own.
void reassign(const PageInk& ink, const std::vector<int>& members, int cell, double radius,
              double highPass, const std::array<double, 2>& angles, Split& split) {
  Grid grids[2] = {gridOver(ink, members, cell), gridOver(ink, members, cell)};
  std::vector<int> side(ink.components.size(), -1);
  for (int index : split.rest) {
    grids[0].add(ink, index, 1.0f);
    side[index] = 0;
  }
  for (int index : split.part) {
    grids[1].add(ink, index, 1.0f);
    side[index] = 1;
  }
  const int reach = static_cast<int>(radius / cell) + 1;
  std::vector<float> window;
  std::vector<float> own;
  std::vector<float> both;
  std::vector<int> moved(ink.components.size(), 0);
  for (int index : members) {
    const InkComponent& k = ink.components[static_cast<size_t>(index)];
    const int cc = ((k.left + k.right) / 2 - grids[0].x0) / cell;
    const int cr = ((k.top + k.bottom) / 2 - grids[0].y0) / cell;
    double cross[2];
    for (int g = 0; g < 2; ++g) {
      if (side[index] == g) grids[g].add(ink, index, -1.0f);
      windowOf(grids[g], cc, cr, reach, window);
      own.clear();
      forEachInkPixel(ink, index, [&](int x, int y) {
        own.insert(own.end(), {static_cast<float>((x - grids[g].x0) / cell * cell),
                               static_cast<float>((y - grids[g].y0) / cell * cell), 1.0f});
      });
      // Weightless corners of the window give the three projections one binning.
      for (std::vector<float>* points : {&window, &own}) {
        for (int dy : {-reach, reach}) {
          for (int dx : {-reach, reach}) {
            points->insert(points->end(), {static_cast<float>((cc + dx) * cell),
                                           static_cast<float>((cr + dy) * cell), 0.0f});
          }
        }
      }
      both = window;
      both.insert(both.end(), own.begin(), own.end());
      cross[g] = projectionScore(both, angles[g], cell, highPass) -
                 projectionScore(window, angles[g], cell, highPass) -
                 projectionScore(own, angles[g], cell, highPass);
      if (side[index] == g) grids[g].add(ink, index, 1.0f);
    }
    // A member leaves its part only for lines of the other's that it lies on.
    const int from = side[index];
    moved[index] = cross[1 - from] > 0 && cross[1 - from] > cross[from] ? 1 - from : from;
  }
  // A mark (both sides under half a letter) lies between the bands of lines: it goes with the
  // nearest body.
  const int mark = ink.charSize / 2;
  auto isMark = [&](const InkComponent& k) {
    return k.right - k.left < mark && k.bottom - k.top < mark;
  };
  split.rest.clear();
  split.part.clear();
  for (int index : members) {
    const InkComponent& k = ink.components[static_cast<size_t>(index)];
    int to = moved[index];
    if (isMark(k)) {
      double nearest = std::numeric_limits<double>::max();
      for (int other : members) {
        const InkComponent& b = ink.components[static_cast<size_t>(other)];
        if (isMark(b)) continue;
        const double dx = (b.left + b.right - k.left - k.right) / 2.0;
        const double dy = (b.top + b.bottom - k.top - k.bottom) / 2.0;
        if (dx * dx + dy * dy < nearest) {
          nearest = dx * dx + dy * dy;
          to = moved[other];
        }
      }
    }
    (to == 1 ? split.part : split.rest).push_back(index);
  }
}

long long inkOf(const PageInk& ink, const std::vector<int>& members) {
  long long sum = 0;
  for (int index : members) sum += ink.components[static_cast<size_t>(index)].ink;
  return sum;
}

}  // namespace

void splitIncoherentBlocks(const PageInk& ink, const TileDirections& tiles, double linePitch,
                           std::vector<TextBlock>& blocks) {
  if (tiles.direction.empty() || linePitch <= 0) return;
  const int cell = std::max(1, tiles.tile / kCellsPerTile);
  const double highPass = kHighPassPitch * linePitch / cell;
  const double radius = std::max(kWindowChars * ink.charSize, kWindowPitches * linePitch);
  double pageInk = 0.0;
  for (const InkComponent& c : ink.components) pageInk += static_cast<double>(c.ink);
  for (size_t i = 0; i < blocks.size(); ++i) {
    for (;;) {
      Split split = candidateSplit(ink, tiles, blocks[i], pageInk);
      if (split.part.empty() || split.rest.empty()) break;
      const double whole = blocks[i].angle;
      const std::vector<float> part = gridPoints(ink, split.part, cell);
      const std::vector<float> rest = gridPoints(ink, split.rest, cell);
      const double partAngle = refinedBlockAngle(ink, split.part, split.partAngle);
      const double restAngle = refinedBlockAngle(ink, split.rest, whole);
      auto score = [&](const std::vector<float>& points, double angle) {
        return projectionScore(points, angle, cell, highPass);
      };
      const double ownPart = score(part, partAngle);
      const double ownRest = score(rest, restAngle);
      if (ownPart < kSplitGain * score(part, whole) ||
          ownPart + ownRest < kPartsGain * score(gridPoints(ink, blocks[i].members, cell), whole)) {
        break;
      }
      reassign(ink, blocks[i].members, cell, radius, highPass, {restAngle, partAngle}, split);
      if (split.part.empty() || split.rest.empty()) break;
      TextBlock a{restAngle, std::move(split.rest), 0};
      TextBlock b{partAngle, std::move(split.part), 0};
      a.ink = inkOf(ink, a.members);
      b.ink = inkOf(ink, b.members);
      if (b.ink > a.ink) std::swap(a, b);
      blocks[i] = std::move(a);
      blocks.push_back(std::move(b));
    }
  }
}
