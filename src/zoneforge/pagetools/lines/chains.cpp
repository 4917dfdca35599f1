/*
 * Groups the components of a text block into lines. Larger components become bodies, placed by
 * centroid along and across the writing direction, and small ones are set aside as marks.
 * Candidate links between bodies are taken cheapest first, at most one ahead and one behind per
 * body, which yields unbranched chains. Chains with little ink are then merged into a larger
 * neighbour, and marks join last, because they need the final chain of each body. One BodyGrid
 * serves all three neighbour searches.
 */
#include "pagetools/lines/chains.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "pagetools/lines/page_ink.h"

namespace {

constexpr double kBodyChars = 0.5;
constexpr double kMarkPitches = 1.0;
constexpr double kGapChars = 3.0;
constexpr double kOffsetPitches = 0.5;
// The offset that costs as much as a gap of one charSize. The cost grows with its square, so at
// the limit of 0.5 pitch it is 2.5 * 2.5 = 6.25, more than the widest gap allowed (3).
constexpr double kOffsetUnitPitches = 0.2;
constexpr double kSmallestChainShare = 0.25;
constexpr double kNearChars = 3.0;
constexpr double kNearPitches = 1.5;
constexpr double kAcrossWeight = 3.0;

// Body is a component large enough to carry a line, placed at its ink's centroid in the
// block's frame: `along` the writing direction, `across` it.
struct Body {
  int index;
  double along;
  double across;
};

// BodyGrid holds, per square cell of the page, the bodies whose boxes overlap it, so that a
// search near a body reads only the bodies of the cells around it.
class BodyGrid {
 public:
  BodyGrid(const PageInk& ink, const std::vector<Body>& bodies, double size)
      : size_(std::max(1.0, size)) {
    columns_ = static_cast<int>(ink.width / size_) + 1;
    rows_ = static_cast<int>(ink.height / size_) + 1;
    start_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_) + 1, 0);
    for (const Body& b : bodies) {
      // Counts go one slot late, so that the running sum turns them into the start of each cell.
      forCells(ink.components[static_cast<size_t>(b.index)], [&](size_t cell) { ++start_[cell + 1]; });
    }
    std::partial_sum(start_.begin(), start_.end(), start_.begin());
    entries_.resize(static_cast<size_t>(start_.back()));
    // A moving write position per cell; start_ itself must stay intact for the searches.
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < bodies.size(); ++i) {
      forCells(ink.components[static_cast<size_t>(bodies[i].index)], [&](size_t cell) {
        entries_[static_cast<size_t>(fill[cell]++)] = static_cast<int>(i);
      });
    }
    stamp_.assign(bodies.size(), -1);
  }

  // near calls visit(i) once for each body whose box overlaps the cells of the box of `c`
  // widened by `reach` pixels on every side.
  template <typename Visit>
  void near(const InkComponent& c, double reach, Visit&& visit) {
    // A new number per search marks the bodies already visited, so a body in several cells is
    // reported once without clearing stamp_. A visitor must not call near itself: that would
    // change query_ under the outer search.
    ++query_;
    for (int r = cellOf(c.top - reach, rows_); r <= cellOf(c.bottom + 1 + reach, rows_); ++r) {
      for (int k = cellOf(c.left - reach, columns_); k <= cellOf(c.right + 1 + reach, columns_);
           ++k) {
        const size_t cell = static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(k);
        // The cells give candidates, not exact distances, and may include the body searched from;
        // the callers do their own tests.
        for (int e = start_[cell]; e < start_[cell + 1]; ++e) {
          const int i = entries_[static_cast<size_t>(e)];
          if (stamp_[static_cast<size_t>(i)] == query_) continue;
          stamp_[static_cast<size_t>(i)] = query_;
          visit(i);
        }
      }
    }
  }

 private:
  int cellOf(double v, int count) const {
    // Clamping puts coordinates beyond the page, such as a box widened past its left edge, into
    // the border cells.
    return std::clamp(static_cast<int>(std::floor(v / size_)), 0, count - 1);
  }

  template <typename Visit>
  void forCells(const InkComponent& c, Visit&& visit) const {
    for (int r = cellOf(c.top, rows_); r <= cellOf(c.bottom, rows_); ++r) {
      for (int k = cellOf(c.left, columns_); k <= cellOf(c.right, columns_); ++k) {
        visit(static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(k));
      }
    }
  }

  double size_;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<int> start_;
  std::vector<int> entries_;
  std::vector<int> stamp_;
  int query_ = 0;
};

// Link is a candidate link from body `from` to body `to` ahead of it.
struct Link {
  double cost;
  int from;
  int to;
};

// findRoot walks up to the entry that is its own parent, pointing entries on the way at their
// grandparents, which shortens later walks.
int findRoot(std::vector<int>& parent, int i) {
  while (parent[static_cast<size_t>(i)] != i) {
    parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
    i = parent[static_cast<size_t>(i)];
  }
  return i;
}

}  // namespace

// chainComponents puts each member into one line and returns the lines with the most ink first.
// The page's charSize and `pitch` must be above 0, as the link cost divides by both.
std::vector<ChainLine> chainComponents(const PageInk& ink, const std::vector<int>& members,
                                       double angle, double pitch) {
  const double charSize = ink.charSize;
  const double dx = std::cos(angle);
  const double dy = std::sin(angle);
  auto component = [&](int index) -> const InkComponent& {
    return ink.components[static_cast<size_t>(index)];
  };
  // The box's extent along the writing direction.
  auto span = [&](const InkComponent& c) {
    double low = std::numeric_limits<double>::max();
    double high = -low;
    forEachCorner(c, [&](double x, double y) {
      low = std::min(low, x * dx + y * dy);
      high = std::max(high, x * dx + y * dy);
    });
    return std::pair<double, double>(low, high);
  };

  std::vector<Body> bodies;
  std::vector<int> marks;
  for (int index : members) {
    const InkComponent& c = component(index);
    // Judged by the longer side: at charSize 20 a 9 x 9 dot is a mark, while a 3 x 12 stroke is a
    // body.
    if (std::max(c.right - c.left + 1, c.bottom - c.top + 1) < kBodyChars * charSize) {
      marks.push_back(index);
      continue;
    }
    double sx = 0.0;
    double sy = 0.0;
    forEachInkPixel(ink, index, [&](int x, int y) {
      sx += x;
      sy += y;
    });
    // At least 1, so a component without ink does not divide by zero. The 0.5 below moves from
    // pixel corners to pixel centres.
    const double n = static_cast<double>(std::max<int64_t>(1, c.ink));
    const double x = sx / n + 0.5;
    const double y = sy / n + 0.5;
    bodies.push_back({index, x * dx + y * dy, -x * dy + y * dx});
  }
  std::vector<ChainLine> lines;
  // With marks alone there is nothing to chain, so they form one line. The steps below rely on at
  // least one body.
  if (bodies.empty()) {
    if (members.empty()) return lines;
    ChainLine all{members, 0};
    for (int index : members) all.ink += component(index).ink;
    lines.push_back(std::move(all));
    return lines;
  }
  const double near = std::max(kNearChars * charSize, kNearPitches * pitch);
  BodyGrid grid(ink, bodies, near);

  // Links ahead, cheapest first.
  const double gapLimit = kGapChars * charSize;
  const double offsetLimit = kOffsetPitches * pitch;
  const double offsetUnit = kOffsetUnitPitches * pitch;
  std::vector<std::pair<double, double>> spans;
  spans.reserve(bodies.size());
  for (const Body& b : bodies) spans.push_back(span(component(b.index)));
  std::vector<Link> links;
  for (size_t i = 0; i < bodies.size(); ++i) {
    const Body& a = bodies[i];
    // On a slanted block both the gap and the offset add to the distance along the page's axes,
    // hence the sum of the limits.
    grid.near(component(a.index), gapLimit + offsetLimit, [&](int j) {
      const Body& b = bodies[static_cast<size_t>(j)];
      // Links run strictly forward, so a pair is listed at most once and bodies at equal positions
      // are not linked.
      if (b.along <= a.along) return;
      const double across = std::fabs(b.across - a.across);
      if (across > offsetLimit) return;
      const double gap = spans[static_cast<size_t>(j)].first - spans[i].second;
      if (gap > gapLimit) return;
      const double o = across / offsetUnit;
      // Overlapping boxes count as no gap. At charSize 20 and pitch 40, a level body 30 pixels
      // ahead costs 1.5, while a touching one 12 pixels off the line costs 2.25, so the level one
      // wins.
      links.push_back({std::max(0.0, gap) / charSize + o * o, static_cast<int>(i), j});
    });
  }
  // Ties fall back on the body numbers, so equal costs give the same chains on every run.
  std::sort(links.begin(), links.end(), [](const Link& l, const Link& r) {
    if (l.cost != r.cost) return l.cost < r.cost;
    if (l.from != r.from) return l.from < r.from;
    return l.to < r.to;
  });
  std::vector<bool> hasAhead(bodies.size(), false);
  std::vector<bool> hasBehind(bodies.size(), false);
  std::vector<int> parent(bodies.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (const Link& l : links) {
    // A cheaper link already holds this end; skipping keeps a chain from forking.
    if (hasAhead[static_cast<size_t>(l.from)] || hasBehind[static_cast<size_t>(l.to)]) continue;
    const int rootFrom = findRoot(parent, l.from);
    const int rootTo = findRoot(parent, l.to);
    if (rootFrom == rootTo) continue;
    hasAhead[static_cast<size_t>(l.from)] = true;
    hasBehind[static_cast<size_t>(l.to)] = true;
    parent[static_cast<size_t>(rootFrom)] = rootTo;
  }

  // One chain per root, numbered in the order of their first body.
  std::vector<int> chainOf(bodies.size());
  std::vector<int> chainOfRoot(bodies.size(), -1);
  std::vector<long long> chainInk;
  for (size_t i = 0; i < bodies.size(); ++i) {
    const size_t root = static_cast<size_t>(findRoot(parent, static_cast<int>(i)));
    if (chainOfRoot[root] < 0) {
      chainOfRoot[root] = static_cast<int>(chainInk.size());
      chainInk.push_back(0);
    }
    chainOf[i] = chainOfRoot[root];
    chainInk[static_cast<size_t>(chainOf[i])] += component(bodies[i].index).ink;
  }
  const size_t chainCount = chainInk.size();

  // Small chains join the chain of the nearest body of a chain that is not small.
  std::vector<long long> sorted = chainInk;
  std::sort(sorted.begin(), sorted.end());
  const long long total = std::accumulate(sorted.begin(), sorted.end(), 0LL);
  long long seen = 0;
  // The median weighted by ink: the chain size at which half of all ink is reached. For chains of
  // 4, 6, 8, 90 and 100 it is 90, where the plain median would be 8, so many specks do not lower
  // the threshold, here 22.5. The chain at the median is never small itself, so a large chain
  // exists.
  long long middle = sorted.back();
  for (const long long v : sorted) {
    seen += v;
    if (2 * seen >= total) {
      middle = v;
      break;
    }
  }
  const double smallest = kSmallestChainShare * static_cast<double>(middle);
  auto small = [&](size_t k) { return static_cast<double>(chainInk[k]) < smallest; };
  // A chain starts as its own target, so a small one with no larger chain in reach stays a line.
  // Targets are large chains, which keep themselves, so one lookup is enough.
  std::vector<int> target(chainCount);
  std::iota(target.begin(), target.end(), 0);
  std::vector<double> nearest(chainCount, std::numeric_limits<double>::max());
  for (size_t i = 0; i < bodies.size(); ++i) {
    const size_t k = static_cast<size_t>(chainOf[i]);
    if (!small(k)) continue;
    const Body& a = bodies[i];
    grid.near(component(a.index), near, [&](int j) {
      const size_t other = static_cast<size_t>(chainOf[static_cast<size_t>(j)]);
      if (small(other)) return;
      const Body& b = bodies[static_cast<size_t>(j)];
      // Distance across counts three times, favouring the same line: a body 20 pixels along scores
      // 20, one 10 pixels across scores 30.
      const double d =
          std::fabs(b.along - a.along) + kAcrossWeight * std::fabs(b.across - a.across);
      if (d < nearest[k]) {
        nearest[k] = d;
        target[k] = static_cast<int>(other);
      }
    });
  }
  std::vector<ChainLine> byChain(chainCount);
  for (size_t i = 0; i < bodies.size(); ++i) {
    ChainLine& line = byChain[static_cast<size_t>(target[static_cast<size_t>(chainOf[i])])];
    line.members.push_back(bodies[i].index);
    line.ink += component(bodies[i].index).ink;
    // Updated to the merged chain, because the marks below look up their line here.
    chainOf[i] = target[static_cast<size_t>(chainOf[i])];
  }

  // Marks: the line of the body whose box lies nearest.
  const double markReach = kMarkPitches * pitch;
  for (const int index : marks) {
    const InkComponent& c = component(index);
    const double x = (c.left + c.right + 1) / 2.0;
    const double y = (c.top + c.bottom + 1) / 2.0;
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    auto consider = [&](int j) {
      const InkComponent& b = component(bodies[static_cast<size_t>(j)].index);
      // Distance from the mark's centre to the box, 0 inside it. For a box over pixels 10 to 19, a
      // centre at x = 25 is 5 away.
      const double ox = std::max({b.left - x, 0.0, x - (b.right + 1)});
      const double oy = std::max({b.top - y, 0.0, y - (b.bottom + 1)});
      if (ox * ox + oy * oy < bestDistance) {
        bestDistance = ox * ox + oy * oy;
        best = j;
      }
    };
    grid.near(c, markReach, consider);
    if (best < 0) {
      // No body near enough: all are tried, so every mark finds a line however far off it lies.
      for (size_t j = 0; j < bodies.size(); ++j) consider(static_cast<int>(j));
    }
    ChainLine& line = byChain[static_cast<size_t>(chainOf[static_cast<size_t>(best)])];
    line.members.push_back(index);
    line.ink += c.ink;
  }
  for (ChainLine& line : byChain) {
    // Chains merged into another left an empty entry here.
    if (!line.members.empty()) lines.push_back(std::move(line));
  }
  // Stable, so lines of equal ink keep the order of their chains.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const ChainLine& a, const ChainLine& b) { return a.ink > b.ink; });
  return lines;
}
