/*
 * Measures outlines in a frame turned to a writing direction, where each point has a place along
 * the direction and one across it. One entry point cuts the target's outline to the stretch the
 * piece covers and compares heights across. The other sweeps two rings together from one end to
 * the other, taking the outermost across values at each corner and joining them into one ring.
 * Both gather across values in a Span. Nothing is kept between calls, and a merge that fails gives
 * an empty list.
 */
#include "pagetools/lines/stray_band.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "pagefile/zone_polygon.h"

namespace {

constexpr double kAcrossShare = 0.5;

// Span is a range of coordinates, empty until a value is added.
struct Span {
  // The limits start crossed so that the first value added sets both; low > high is therefore the
  // test for an empty span.
  double low = std::numeric_limits<double>::max();
  double high = std::numeric_limits<double>::lowest();
  void add(double t) {
    low = std::min(low, t);
    high = std::max(high, t);
  }
};

}  // namespace

bool liesInBand(const PlacedLine& piece, const PlacedLine& target, double reach) {
  const double c = std::cos(target.angle);
  const double s = std::sin(target.angle);
  auto along = [&](const QORPoint& p) { return p.x * c + p.y * s; };
  auto across = [&](const QORPoint& p) { return p.y * c - p.x * s; };
  Span pieceAlong, pieceAcross;
  for (const QORPoint& p : piece.line.polygon) {
    pieceAlong.add(along(p));
    pieceAcross.add(across(p));
  }
  const double windowLow = pieceAlong.low - reach;
  const double windowHigh = pieceAlong.high + reach;
  // The target's outline cut to the window, its edges clipped to it.
  Span band;
  const std::vector<QORPoint>& ring = target.line.polygon;
  for (size_t i = 0; i < ring.size(); ++i) {
    const QORPoint& p = ring[i];
    const QORPoint& q = ring[(i + 1) % ring.size()];
    const double a = along(p);
    const double b = along(q);
    const double from = std::max(std::min(a, b), windowLow);
    const double to = std::min(std::max(a, b), windowHigh);
    if (from > to) continue;
    const double va = across(p);
    const double vb = across(q);
    // An upright edge has no slope to interpolate and would divide by zero; it passed the window
    // test, so both its ends count.
    if (a == b) {
      band.add(va);
      band.add(vb);
      continue;
    }
    // Interpolates the edge at the clipped ends: from (0, 10) to (100, 30) with a window of 25 to
    // 50, it adds 15 and 20.
    band.add(va + (vb - va) * (from - a) / (b - a));
    band.add(va + (vb - va) * (to - a) / (b - a));
  }
  if (band.low > band.high) return false;
  const double overlap =
      std::min(pieceAcross.high, band.high) - std::max(pieceAcross.low, band.low);
  // The comparison is strict: a piece spanning 0 to 20 across needs more than 10 inside, so a band
  // from 12 fails with 8 and one from 8 passes with 12. A gap gives a negative overlap and fails
  // too.
  return overlap > kAcrossShare * (pieceAcross.high - pieceAcross.low);
}

namespace {

// Frame turns page points into (along, across) of a direction and back.
struct Frame {
  double c;
  double s;
  double along(const QORPoint& p) const { return p.x * c + p.y * s; }
  double across(const QORPoint& p) const { return p.y * c - p.x * s; }
  QORPoint page(double u, double v) const {
    return {static_cast<int>(std::lround(u * c - v * s)),
            static_cast<int>(std::lround(u * s + v * c))};
  }
};

// monotone tells whether `ring` runs once forth and once back along the frame's direction,
// steps back of at most `slack` along ignored.
bool monotone(const std::vector<QORPoint>& ring, const Frame& f, double slack) {
  // From the point furthest back along, the ring runs forth to its furthest point, then back.
  size_t start = 0;
  for (size_t i = 1; i < ring.size(); ++i) {
    if (f.along(ring[i]) < f.along(ring[start])) start = i;
  }
  int turns = 0;
  int heading = 1;
  double extreme = f.along(ring[start]);
  // Runs up to k = size to come back to the start, so that the closing edge counts. With slack 3,
  // places 0, 50, 48, 100, 0 give one turn: the step back to 48 is ignored and leaves the extreme
  // at 50.
  for (size_t k = 1; k <= ring.size(); ++k) {
    const double u = f.along(ring[(start + k) % ring.size()]);
    if (heading * (u - extreme) >= 0.0) {
      extreme = u;
    } else if (heading * (extreme - u) > slack) {
      ++turns;
      heading = -heading;
      extreme = u;
    }
  }
  return turns == 1;
}

// section gives the across span of `ring` just before `u` along (side -1) or just after it
// (side 1), from its edges that are not upright in the frame; empty where the ring does not
// reach there.
Span section(const std::vector<QORPoint>& ring, const Frame& f, double u, int side) {
  Span span;
  for (size_t i = 0; i < ring.size(); ++i) {
    const QORPoint& p = ring[i];
    const QORPoint& q = ring[(i + 1) % ring.size()];
    const double a = f.along(p);
    const double b = f.along(q);
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    // The half-open tests let an edge from 0 to 10 count at 10 only for side -1, and at 0 only for
    // side 1, so a step in the outline keeps a different span on each side.
    if (low == high || (side < 0 ? (u <= low || u > high) : (u < low || u >= high))) continue;
    const double va = f.across(p);
    const double vb = f.across(q);
    span.add(va + (vb - va) * (u - a) / (b - a));
  }
  return span;
}

int64_t twiceArea(const std::vector<QORPoint>& ring) {
  int64_t area = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const QORPoint& a = ring[i];
    const QORPoint& b = ring[(i + 1) % ring.size()];
    area += static_cast<int64_t>(a.x) * b.y - static_cast<int64_t>(b.x) * a.y;
  }
  return area;
}

}  // namespace

std::vector<QORPoint> mergeAlong(const std::vector<QORPoint>& a, const std::vector<QORPoint>& b,
                                 double angle, double slack) {
  const Frame f{std::cos(angle), std::sin(angle)};
  // The size tests come first because monotone reads the ring's first point.
  if (a.size() < 3 || b.size() < 3 || !monotone(a, f, slack) || !monotone(b, f, slack)) return {};
  Span rangeA, rangeB;
  std::vector<double> breaks;
  for (const QORPoint& p : a) {
    rangeA.add(f.along(p));
    breaks.push_back(f.along(p));
  }
  for (const QORPoint& p : b) {
    rangeB.add(f.along(p));
    breaks.push_back(f.along(p));
  }
  if (rangeA.high < rangeB.low || rangeB.high < rangeA.low) return {};
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  std::vector<QORPoint> top;
  std::vector<QORPoint> bottom;
  auto add = [](std::vector<QORPoint>& chain, const QORPoint& p) {
    if (chain.empty() || chain.back().x != p.x || chain.back().y != p.y) chain.push_back(p);
  };
  // Edges are straight between neighbouring breaks, so where the two rings cross there, the chord
  // between the outer values still encloses both.
  for (const double u : breaks) {
    for (const int side : {-1, 1}) {
      Span span = section(a, f, u, side);
      const Span other = section(b, f, u, side);
      // A gap across between the rings is filled: 0 to 10 and 15 to 25 give 0 to 25.
      if (other.low <= other.high) {
        span.add(other.low);
        span.add(other.high);
      }
      if (span.low > span.high) continue;
      add(top, f.page(u, span.low));
      add(bottom, f.page(u, span.high));
    }
  }
  std::vector<QORPoint> ring = top;
  // Walks the far chain backwards to close the ring, skipping pixels shared at the ends. Both
  // chains are filled together, so the ring has a point whenever this loop runs.
  for (size_t i = bottom.size(); i-- > 0;) {
    const QORPoint& p = bottom[i];
    if ((p.x != ring.back().x || p.y != ring.back().y) &&
        (p.x != ring.front().x || p.y != ring.front().y)) {
      ring.push_back(p);
    }
  }
  if (ring.size() < 3) return {};
  if ((twiceArea(ring) < 0) != (twiceArea(a) < 0)) std::reverse(ring.begin(), ring.end());
  PointList points;
  for (const QORPoint& p : ring) points.push_back({p.x, p.y});
  if (!checkPolygon(points, 0, 0).empty()) return {};
  return ring;
}
