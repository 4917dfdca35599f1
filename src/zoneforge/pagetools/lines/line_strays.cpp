/*
 * Gives small lines cut off at a block's edge to a line of another block, with the plane geometry
 * that decides which one. absorbStrayPieces fixes its ink limit and its order once, from the inks
 * as given, then takes each piece through tests that run from cheap to dear: box distance,
 * distance across the baseline, ink share, span, and last the full outline distance. A target's
 * polygon, box and ink are renewed together at each join, so later pieces are measured against the
 * grown line. Absorbed lines are only flagged until the end, because order, boxes and flags go by
 * index into `lines`.
 */
#include "pagetools/lines/line_strays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "pagetools/lines/outline_merge.h"

namespace {

constexpr double kSmallShare = 0.5;
constexpr double kTouchPitches = 0.2;
constexpr double kAcrossPitches = 0.5;
constexpr double kJoinedShare = 0.25;
// A piece lying along a line of another block, within its span and its band, is a part of that
// line whatever its share, up to half the joined ink.
constexpr double kAlongShare = 0.5;
constexpr double kAlongAcrossPitches = 0.35;
constexpr double kAlongSpanShare = 0.8;
// The page file's readers keep only the rectangle of an outline of more points.
constexpr size_t kMostPoints = 10000;

// Box is a ring's bounding box.
struct Box {
  // The box starts inside out, so that the first point sets all four sides; an empty ring leaves
  // it so, and such a box must not reach boxGap, whose int differences would overflow.
  int left = std::numeric_limits<int>::max();
  int top = std::numeric_limits<int>::max();
  int right = std::numeric_limits<int>::min();
  int bottom = std::numeric_limits<int>::min();
};

Box boxOf(const std::vector<QORPoint>& ring) {
  Box box;
  for (const QORPoint& p : ring) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

// boxGap gives the distance between two boxes, 0 where they overlap.
double boxGap(const Box& a, const Box& b) {
  const double dx = std::max({0, a.left - b.right, b.left - a.right});
  const double dy = std::max({0, a.top - b.bottom, b.top - a.bottom});
  return std::hypot(dx, dy);
}

// nearestOnEdge gives the distance from (x, y) to the edge from `s` to `t`, taken as far as
// [low, high] of its length (0 to 1 for the edge itself; beyond for the edge carried on).
double nearestOnEdge(double x, double y, const QORPoint& s, const QORPoint& t, double low,
                     double high) {
  const double dx = t.x - s.x;
  const double dy = t.y - s.y;
  const double length = dx * dx + dy * dy;
  // `length` is the squared length, so f is the fraction of the edge at which the foot of the
  // perpendicular falls. With s = (0, 0), t = (10, 0) and the point (15, 0), f = 1.5: cut to 1 the
  // distance is 5, on the carried-on edge it is 0. An edge of no length takes f = 0, the distance
  // to `s`.
  const double f =
      std::clamp(length > 0.0 ? ((x - s.x) * dx + (y - s.y) * dy) / length : 0.0, low, high);
  return std::hypot(x - (s.x + f * dx), y - (s.y + f * dy));
}

double pointToEdge(const QORPoint& p, const QORPoint& s, const QORPoint& t) {
  return nearestOnEdge(p.x, p.y, s, t, 0.0, 1.0);
}

// turn gives the sign of the turn from a -> b to a -> c.
int turn(const QORPoint& a, const QORPoint& b, const QORPoint& c) {
  const int64_t v = turnAt(a, b, c);
  return (v > 0) - (v < 0);
}

bool edgesCross(const QORPoint& a, const QORPoint& b, const QORPoint& c, const QORPoint& d) {
  // Strict signs leave out edges that only touch or lie along each other; outlineGap still finds
  // these at distance 0 through their end points.
  return turn(a, b, c) * turn(a, b, d) < 0 && turn(c, d, a) * turn(c, d, b) < 0;
}

}  // namespace

double outlineGap(const std::vector<QORPoint>& a, const std::vector<QORPoint>& b) {
  // One point of each ring is enough: a ring that lies partly inside the other has crossing edges,
  // which the loop below finds.
  if (insideRing(b, a.front()) || insideRing(a, b.front())) return 0.0;
  double best = std::numeric_limits<double>::max();
  for (size_t i = 0; i < a.size(); ++i) {
    const QORPoint& s = a[i];
    const QORPoint& t = a[(i + 1) % a.size()];
    for (size_t j = 0; j < b.size(); ++j) {
      const QORPoint& u = b[j];
      const QORPoint& w = b[(j + 1) % b.size()];
      if (edgesCross(s, t, u, w)) return 0.0;
      // Two edges that do not cross are nearest at an end point of one of them, so four point
      // distances cover the pair.
      best = std::min({best, pointToEdge(s, u, w), pointToEdge(t, u, w), pointToEdge(u, s, t),
                       pointToEdge(w, s, t)});
    }
  }
  return best;
}

double acrossBaseline(const std::vector<QORPoint>& baseline, double x, double y) {
  constexpr double kOn = std::numeric_limits<double>::infinity();
  double best = std::numeric_limits<double>::max();
  const size_t edges = baseline.size() - 1;
  for (size_t i = 0; i < edges; ++i) {
    // Infinite bounds leave the fraction free at the outer end of the first and last edge; a
    // baseline of one edge is carried on both ways.
    best = std::min(best, nearestOnEdge(x, y, baseline[i], baseline[i + 1], i == 0 ? -kOn : 0.0,
                                        i + 1 == edges ? kOn : 1.0));
  }
  return best;
}

namespace {

// spanShare gives the share of the span of ring `a` along direction `angle` that lies within
// the span of ring `b`.
double spanShare(const std::vector<QORPoint>& a, const std::vector<QORPoint>& b, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  auto span = [&](const std::vector<QORPoint>& ring) {
    double low = std::numeric_limits<double>::max();
    double high = -low;
    for (const QORPoint& p : ring) {
      const double u = p.x * c + p.y * s;
      low = std::min(low, u);
      high = std::max(high, u);
    }
    return std::pair{low, high};
  };
  const auto [a0, a1] = span(a);
  const auto [b0, b1] = span(b);
  // Spans of 100 to 200 and 120 to 400 give (200 - 120) / 100 = 0.8. Spans that lie apart give a
  // negative share, which fails the caller's test, and the floor of 1 keeps a piece without extent
  // from dividing by zero.
  return (std::min(a1, b1) - std::max(a0, b0)) / std::max(1.0, a1 - a0);
}

}  // namespace

void absorbStrayPieces(std::vector<PlacedLine>& lines) {
  if (lines.size() < 2) return;
  std::vector<int64_t> inks;
  for (const PlacedLine& line : lines) inks.push_back(line.ink);
  // Of an even count this takes the upper middle: inks of 100, 200, 300 and 400 give 300, so
  // pieces under 150 are small.
  std::nth_element(inks.begin(), inks.begin() + static_cast<long>(inks.size() / 2), inks.end());
  const double small = kSmallShare * static_cast<double>(inks[inks.size() / 2]);
  std::vector<size_t> order(lines.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t x, size_t y) { return lines[x].ink < lines[y].ink; });
  std::vector<Box> boxes;
  for (const PlacedLine& line : lines) boxes.push_back(boxOf(line.line.polygon));
  std::vector<bool> gone(lines.size(), false);
  for (size_t j : order) {
    const PlacedLine& piece = lines[j];
    if (static_cast<double>(piece.ink) >= small || piece.line.polygon.size() < 3) continue;
    const double reach = kTouchPitches * piece.pitch;
    const double centreX = (boxes[j].left + boxes[j].right) / 2.0;
    const double centreY = (boxes[j].top + boxes[j].bottom) / 2.0;
    size_t target = lines.size();
    bool targetAlong = false;
    double nearest = std::numeric_limits<double>::max();
    for (size_t k = 0; k < lines.size(); ++k) {
      const PlacedLine& other = lines[k];
      // The block test also passes over the piece itself, so target and piece are never the same
      // element. The size tests must stand before boxGap, which keeps the limits of an empty
      // ring's box out of its subtractions.
      if (gone[k] || other.block == piece.block ||
          other.line.polygon.size() < 3 || other.line.baseline.size() < 2 ||
          boxGap(boxes[j], boxes[k]) > reach) {
        continue;
      }
      const double across = acrossBaseline(other.line.baseline, centreX, centreY);
      const double share =
          static_cast<double>(piece.ink) / static_cast<double>(piece.ink + other.ink);
      const bool along = share <= kAlongShare && across <= kAlongAcrossPitches * other.pitch &&
                         spanShare(piece.line.polygon, other.line.polygon, other.angle) >=
                             kAlongSpanShare;
      if (!along && (share > kJoinedShare || across > kAcrossPitches * other.pitch)) continue;
      const double gap = outlineGap(piece.line.polygon, other.line.polygon);
      // A piece lying along the line may exceed `reach` here, though its box has already passed
      // that test; of equal gaps the line first in `lines` wins.
      if ((along || gap <= reach) && gap < nearest) {
        nearest = gap;
        target = k;
        targetAlong = along;
      }
    }
    if (target == lines.size()) continue;
    std::vector<QORPoint> joined;
    if (targetAlong) {
      joined = mergeAlong(lines[target].line.polygon, piece.line.polygon, lines[target].angle,
                          kMostPoints);
    }
    if (joined.empty()) joined = bridgeOutlines(lines[target].line.polygon, piece.line.polygon);
    if (joined.empty()) {
      joined = bridgeOutlines(lines[target].line.polygon, convexHull(piece.line.polygon));
    }
    if (joined.empty()) continue;
    lines[target].line.polygon = std::move(joined);
    boxes[target] = boxOf(lines[target].line.polygon);
    lines[target].ink += piece.ink;
    gone[j] = true;
  }
  std::vector<PlacedLine> kept;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (!gone[k]) kept.push_back(std::move(lines[k]));
  }
  lines = std::move(kept);
}
