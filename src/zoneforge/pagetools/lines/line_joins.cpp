#include "pagetools/lines/line_joins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <tuple>

#include "pagefile/zone_polygon.h"

namespace {

constexpr double kReachPitches = 1.0;
constexpr double kOffsetPitches = 0.3;
constexpr double kTurnDegrees = 60.0;
// A row of lines bending together: at least kRowVotes pairs of one offset, within
// kRowReachPitches of each other.
constexpr int kRowVotes = 3;
constexpr double kRowReachPitches = 2.0;
constexpr size_t kBridgesTried = 8;

// End names one end of a line: 0 the first point of its baseline, 1 the last.
struct End {
  int line = -1;
  int side = 0;
};

// Pair is two ends of lines of different blocks that are each other's nearest.
struct Pair {
  End a;
  End b;
};

double distance(const QORPoint& p, const QORPoint& q) {
  return std::hypot(static_cast<double>(p.x - q.x), static_cast<double>(p.y - q.y));
}

const QORPoint& endPoint(const std::vector<PlacedLine>& lines, const End& e) {
  const std::vector<QORPoint>& b = lines[static_cast<size_t>(e.line)].line.baseline;
  return e.side == 0 ? b.front() : b.back();
}

// nearestEnd gives the end of a line of block `block` nearest `p`, and its distance.
std::pair<End, double> nearestEnd(const std::vector<PlacedLine>& lines, int block,
                                  const QORPoint& p) {
  End best;
  double bestDistance = std::numeric_limits<double>::max();
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].block != block) continue;
    for (int side = 0; side < 2; ++side) {
      const End e{static_cast<int>(k), side};
      const double d = distance(p, endPoint(lines, e));
      if (d < bestDistance) {
        bestDistance = d;
        best = e;
      }
    }
  }
  return {best, bestDistance};
}

// outward gives the direction in which the line at end `e` runs on past it.
std::pair<double, double> outward(const std::vector<PlacedLine>& lines, const End& e) {
  const double a = lines[static_cast<size_t>(e.line)].angle;
  const double s = e.side == 0 ? 1.0 : -1.0;
  return {s * std::cos(a), s * std::sin(a)};
}

// turnsLittle tells whether the line at `b`, running on from the one at `a`, turns by at most
// 60 degrees from it.
bool turnsLittle(const std::vector<PlacedLine>& lines, const End& a, const End& b) {
  const auto [ax, ay] = outward(lines, a);
  const auto [bx, by] = outward(lines, b);
  return -(ax * bx + ay * by) >= std::cos(kTurnDegrees * std::numbers::pi / 180.0);
}

// continues tells whether the line at `b` goes on where the line at `a` ends: the gap between
// the ends lies within 0.3 pitch across the direction halfway between the two lines' (a line
// bending round a corner passes from one piece's end to the other's along it, the end of a
// neighbouring line lies about a pitch across), and the second turns at most 60 degrees from
// the first.
bool continues(const std::vector<PlacedLine>& lines, const End& a, const End& b) {
  const QORPoint& p = endPoint(lines, a);
  const QORPoint& q = endPoint(lines, b);
  const double pitch = std::max(lines[static_cast<size_t>(a.line)].pitch,
                                lines[static_cast<size_t>(b.line)].pitch);
  const auto [ax, ay] = outward(lines, a);
  const auto [bx, by] = outward(lines, b);
  const double gx = q.x - p.x;
  const double gy = q.y - p.y;
  // Across the direction halfway between the two lines' (a line bending round a corner
  // passes between its pieces' ends along it).
  const double mx = ax - bx;
  const double my = ay - by;
  const double across = std::abs(mx * gy - my * gx) / std::max(1e-9, std::hypot(mx, my));
  return across <= kOffsetPitches * pitch && turnsLittle(lines, a, b);
}

// mutualPairs gives the pairs of ends, each the other's nearest in the other's block, within
// reach of one pitch.
std::vector<Pair> mutualPairs(const std::vector<PlacedLine>& lines) {
  std::vector<int> blocks;
  for (const PlacedLine& l : lines) blocks.push_back(l.block);
  std::sort(blocks.begin(), blocks.end());
  blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  std::vector<Pair> pairs;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].line.baseline.empty()) continue;
    for (int side = 0; side < 2; ++side) {
      const End e{static_cast<int>(k), side};
      for (int block : blocks) {
        if (block <= lines[k].block) continue;
        const auto [other, d] = nearestEnd(lines, block, endPoint(lines, e));
        if (other.line < 0) continue;
        const PlacedLine& o = lines[static_cast<size_t>(other.line)];
        if (d > kReachPitches * std::max(lines[k].pitch, o.pitch)) continue;
        const End back = nearestEnd(lines, lines[k].block, endPoint(lines, other)).first;
        if (back.line == e.line && back.side == e.side && continues(lines, e, other)) {
          pairs.push_back({e, other});
        }
      }
    }
  }
  return pairs;
}

// neighbours tells whether lines `p` and `q` are next to each other in one block.
bool neighbours(const std::vector<PlacedLine>& lines, int p, int q) {
  return std::abs(p - q) == 1 &&
         lines[static_cast<size_t>(p)].block == lines[static_cast<size_t>(q)].block;
}

// confirmedPairs keeps the pairs that have a pair of the neighbouring lines by the same ends.
std::vector<Pair> confirmedPairs(const std::vector<PlacedLine>& lines,
                                 const std::vector<Pair>& pairs) {
  std::vector<Pair> kept;
  for (const Pair& p : pairs) {
    for (const Pair& q : pairs) {
      if (q.a.side == p.a.side && q.b.side == p.b.side && neighbours(lines, p.a.line, q.a.line) &&
          neighbours(lines, p.b.line, q.b.line)) {
        kept.push_back(p);
        break;
      }
    }
  }
  return kept;
}

// RowKey names the ends of two blocks that pairs join: the blocks, and the side of each line.
struct RowKey {
  int blockA;
  int blockB;
  int sideA;
  int sideB;
  bool operator<(const RowKey& o) const {
    return std::tie(blockA, blockB, sideA, sideB) < std::tie(o.blockA, o.blockB, o.sideA, o.sideB);
  }
};

RowKey rowKey(const std::vector<PlacedLine>& lines, const Pair& p) {
  return {lines[static_cast<size_t>(p.a.line)].block, lines[static_cast<size_t>(p.b.line)].block,
          p.a.side, p.b.side};
}

// rowPairs pairs the rows of two blocks in order where the mutual pairs between them agree on
// it: where at least kRowVotes of them, and more than half, join the k-th line of one block
// (counted in the block's order) with the (k + d)-th of the other (or the (d - k)-th, the
// blocks' orders running opposite ways), every k-th line and (k + d)-th line whose ends lie
// within kRowReachPitches of each other and turn at most 60 degrees pair, in runs of rows
// next to each other holding one of those mutual pairs, unless an end is in a mutual pair with
// another line. Elsewhere the confirmed pairs stay.
//   1. Where a line enters the corner past its row's bend it takes ink of the row beyond and
//      its end lies nearer that row's: the nearest ends pair off by one there, and a row
//      whose ends do not meet joins none, while most of the row pair by one offset.
std::vector<Pair> rowPairs(const std::vector<PlacedLine>& lines, const std::vector<Pair>& mutual,
                           const std::vector<Pair>& confirmed) {
  // Per line: the first and last line of its block.
  std::vector<int> first(lines.size());
  std::vector<int> last(lines.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    const bool same = k > 0 && lines[k - 1].block == lines[k].block;
    first[k] = same ? first[k - 1] : static_cast<int>(k);
  }
  for (size_t k = lines.size(); k-- > 0;) {
    const bool same = k + 1 < lines.size() && lines[k + 1].block == lines[k].block;
    last[k] = same ? last[k + 1] : static_cast<int>(k);
  }
  std::map<RowKey, std::vector<Pair>> groups;
  for (const Pair& p : mutual) groups[rowKey(lines, p)].push_back(p);
  std::vector<Pair> out;
  std::set<RowKey> ordered;
  for (const auto& [key, group] : groups) {
    // Votes for each offset d: of the (k + d)-th line, and (flagged) of the (d - k)-th.
    std::map<std::pair<bool, int>, int> votes;
    const size_t fa = static_cast<size_t>(first[static_cast<size_t>(group[0].a.line)]);
    const size_t fb = static_cast<size_t>(first[static_cast<size_t>(group[0].b.line)]);
    for (const Pair& p : group) {
      const int ka = p.a.line - static_cast<int>(fa);
      const int kb = p.b.line - static_cast<int>(fb);
      ++votes[{false, kb - ka}];
      ++votes[{true, kb + ka}];
    }
    const auto best = std::max_element(votes.begin(), votes.end(), [](const auto& x, const auto& y) {
      return x.second < y.second;
    });
    if (best->second < kRowVotes || 2 * static_cast<size_t>(best->second) <= group.size()) continue;
    ordered.insert(key);
    const auto [opposite, d] = best->first;
    std::vector<Pair> run;
    bool voted = false;
    auto endRun = [&]() {
      if (voted) out.insert(out.end(), run.begin(), run.end());
      run.clear();
      voted = false;
    };
    for (int a = static_cast<int>(fa); a <= last[fa]; ++a) {
      const int ka = a - static_cast<int>(fa);
      const int b = static_cast<int>(fb) + (opposite ? d - ka : d + ka);
      const End ea{a, key.sideA};
      const End eb{b, key.sideB};
      bool ok = b >= static_cast<int>(fb) && b <= last[fb];
      if (ok) {
        const double pitch = std::max(lines[static_cast<size_t>(a)].pitch,
                                      lines[static_cast<size_t>(b)].pitch);
        ok = distance(endPoint(lines, ea), endPoint(lines, eb)) <= kRowReachPitches * pitch &&
             turnsLittle(lines, ea, eb);
      }
      bool vote = false;
      for (const Pair& q : group) {
        if (!ok) break;
        if ((q.a.line == a) != (q.b.line == b)) ok = false;
        vote = vote || (q.a.line == a && q.b.line == b);
      }
      if (!ok) {
        endRun();
        continue;
      }
      run.push_back({ea, eb});
      voted = voted || vote;
    }
    endRun();
  }
  for (const Pair& p : confirmed) {
    if (!ordered.count(rowKey(lines, p))) out.push_back(p);
  }
  return out;
}

std::vector<QORPoint> withoutRepeats(const std::vector<QORPoint>& ring) {
  std::vector<QORPoint> out;
  for (const QORPoint& p : ring) {
    if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
  }
  while (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y) {
    out.pop_back();
  }
  return out;
}

bool touchesItself(const std::vector<QORPoint>& ring) {
  PointList points;
  points.reserve(ring.size());
  for (const QORPoint& p : ring) points.push_back({p.x, p.y});
  return !checkPolygon(points, 0, 0).empty();
}

// tryBridges joins rings `a` and `b` by the bridge between their most closely facing edges
// that keeps the outline from touching itself. Edge i of `a` (a[i] to a[i+1]) faces edge j of
// `b` (b[j] to b[j+1]) the more closely the nearer a[i] lies to b[j+1] and a[i+1] to b[j]:
// rings turning the same way run opposite ways along the sides they turn to each other.
std::vector<QORPoint> tryBridges(const std::vector<QORPoint>& a, const std::vector<QORPoint>& b) {
  struct Bridge {
    double cost;
    size_t i;
    size_t j;
  };
  // The kBridgesTried cheapest, kept sorted.
  std::vector<Bridge> bridges;
  const size_t n = a.size();
  const size_t m = b.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < m; ++j) {
      const Bridge bridge{distance(a[i], b[(j + 1) % m]) + distance(a[(i + 1) % n], b[j]), i, j};
      if (bridges.size() == kBridgesTried && bridge.cost >= bridges.back().cost) continue;
      if (bridges.size() == kBridgesTried) bridges.pop_back();
      auto at = std::upper_bound(
          bridges.begin(), bridges.end(), bridge,
          [](const Bridge& x, const Bridge& y) { return x.cost < y.cost; });
      bridges.insert(at, bridge);
    }
  }
  const size_t tried = bridges.size();
  for (size_t t = 0; t < tried; ++t) {
    std::vector<QORPoint> ring;
    ring.reserve(n + m);
    for (size_t k = 1; k <= n; ++k) ring.push_back(a[(bridges[t].i + k) % n]);
    for (size_t k = 1; k <= m; ++k) ring.push_back(b[(bridges[t].j + k) % m]);
    ring = withoutRepeats(ring);
    if (!touchesItself(ring)) return ring;
  }
  return {};
}

// outside gives the points of `ring` that do not lie inside `other`.
std::vector<QORPoint> outside(const std::vector<QORPoint>& ring,
                              const std::vector<QORPoint>& other) {
  std::vector<QORPoint> kept;
  for (const QORPoint& p : ring) {
    if (!insideRing(other, p)) kept.push_back(p);
  }
  return withoutRepeats(kept);
}

}  // namespace

std::vector<QORPoint> bridgeOutlines(const std::vector<QORPoint>& a,
                                     const std::vector<QORPoint>& b) {
  const std::vector<QORPoint> ra = withoutRepeats(a);
  const std::vector<QORPoint> rb = withoutRepeats(b);
  if (ra.size() < 3 || rb.size() < 3) return {};
  std::vector<QORPoint> ring = tryBridges(ra, rb);
  if (!ring.empty()) return ring;
  // Outlines that overlap at their ends: each gives up its points inside the other.
  const std::vector<QORPoint> ta = outside(ra, rb);
  const std::vector<QORPoint> tb = outside(rb, ra);
  if (ta.size() < 3 || tb.size() < 3 || (ta.size() == ra.size() && tb.size() == rb.size())) {
    return {};
  }
  return tryBridges(ta, tb);
}

std::vector<PlacedLine> joinPlacedPieces(std::vector<PlacedLine> lines) {
  const std::vector<Pair> mutual = mutualPairs(lines);
  const std::vector<Pair> pairs = rowPairs(lines, mutual, confirmedPairs(lines, mutual));
  // Each end takes the nearest of its confirmed pairs; the lines so linked form paths.
  const size_t count = lines.size();
  std::vector<std::array<int, 2>> link(count, {-1, -1});
  std::vector<std::array<int, 2>> linkSide(count, {0, 0});
  std::vector<std::array<double, 2>> linkDistance(
      count, {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()});
  std::vector<Pair> sorted = pairs;
  std::sort(sorted.begin(), sorted.end(), [&](const Pair& x, const Pair& y) {
    return distance(endPoint(lines, x.a), endPoint(lines, x.b)) <
           distance(endPoint(lines, y.a), endPoint(lines, y.b));
  });
  for (const Pair& p : sorted) {
    const size_t a = static_cast<size_t>(p.a.line);
    const size_t b = static_cast<size_t>(p.b.line);
    if (link[a][p.a.side] >= 0 || link[b][p.b.side] >= 0) continue;
    link[a][p.a.side] = p.b.line;
    linkSide[a][p.a.side] = p.b.side;
    link[b][p.b.side] = p.a.line;
    linkSide[b][p.b.side] = p.a.side;
    linkDistance[a][p.a.side] = linkDistance[b][p.b.side] =
        distance(endPoint(lines, p.a), endPoint(lines, p.b));
  }
  std::vector<bool> taken(count, false);
  std::vector<PlacedLine> out;
  for (size_t k = 0; k < count; ++k) {
    if (taken[k]) continue;
    // Walk to the path's end that is reached first from k, then along the whole path.
    size_t start = k;
    int freeSide = link[k][0] < 0 ? 0 : 1;
    if (link[k][0] >= 0 && link[k][1] >= 0) {
      // Lines linked at both ends: start from the end of the path on side 0.
      size_t at = k;
      int from = 0;
      for (size_t steps = 0; steps < count && link[at][from] >= 0; ++steps) {
        const int next = link[at][from];
        const int nextSide = linkSide[at][from];
        if (taken[static_cast<size_t>(next)] || static_cast<size_t>(next) == k) break;
        at = static_cast<size_t>(next);
        from = 1 - nextSide;
      }
      start = at;
      freeSide = from;
    }
    PlacedLine placed = lines[start];
    FoundLine& joined = placed.line;
    taken[start] = true;
    int enter = freeSide;  // the side the path enters the current line by
    if (enter == 1) std::reverse(joined.baseline.begin(), joined.baseline.end());
    size_t at = start;
    for (size_t steps = 0; steps < count; ++steps) {
      const int leave = 1 - enter;
      const int next = link[at][leave];
      if (next < 0 || taken[static_cast<size_t>(next)]) break;
      const size_t n = static_cast<size_t>(next);
      std::vector<QORPoint> polygon = bridgeOutlines(joined.polygon, lines[n].line.polygon);
      if (polygon.empty()) break;
      joined.polygon = std::move(polygon);
      const int nextEnter = linkSide[at][leave];
      std::vector<QORPoint> base = lines[n].line.baseline;
      if (nextEnter == 1) std::reverse(base.begin(), base.end());
      joined.baseline.insert(joined.baseline.end(), base.begin(), base.end());
      placed.ink += lines[n].ink;
      taken[n] = true;
      at = n;
      enter = nextEnter;
    }
    out.push_back(std::move(placed));
  }
  return out;
}

std::vector<FoundLine> joinLinePieces(std::vector<PlacedLine> lines) {
  std::vector<FoundLine> out;
  for (PlacedLine& line : joinPlacedPieces(std::move(lines))) out.push_back(std::move(line.line));
  return out;
}

bool insideRing(const std::vector<QORPoint>& ring, const QORPoint& p) {
  bool in = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const QORPoint& s = ring[i];
    const QORPoint& t = ring[j];
    if ((s.y > p.y) != (t.y > p.y) &&
        p.x < static_cast<double>(t.x - s.x) * (p.y - s.y) / (t.y - s.y) + s.x) {
      in = !in;
    }
  }
  return in;
}
