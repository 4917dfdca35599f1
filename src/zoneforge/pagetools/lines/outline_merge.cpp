#include "pagetools/lines/outline_merge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "pagefile/zone_polygon.h"

namespace {

// Frame turns page points to (along, across) of a direction and back.
struct Frame {
  double c;
  double s;
  double u(double x, double y) const { return x * c + y * s; }
  double v(double x, double y) const { return y * c - x * s; }
};

// Extent is the least and greatest across of a ring at one place along.
struct Extent {
  double low = std::numeric_limits<double>::max();
  double high = -std::numeric_limits<double>::max();
  bool empty() const { return low > high; }
};

// extentAt gives the across extent of the edges of `ring` (turned into `frame`) that cross the
// place `u` along.
Extent extentAt(const std::vector<std::pair<double, double>>& ring, double u) {
  Extent e;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const auto [u0, v0] = ring[j];
    const auto [u1, v1] = ring[i];
    if ((u0 <= u) == (u1 <= u)) continue;
    const double v = v0 + (v1 - v0) * (u - u0) / (u1 - u0);
    e.low = std::min(e.low, v);
    e.high = std::max(e.high, v);
  }
  return e;
}

int64_t twiceArea(const std::vector<QORPoint>& ring) {
  int64_t area = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const QORPoint& p = ring[i];
    const QORPoint& q = ring[(i + 1) % ring.size()];
    area += static_cast<int64_t>(p.x) * q.y - static_cast<int64_t>(q.x) * p.y;
  }
  return area;
}

// simplified drops repeated points and points on the straight edge between their neighbours.
std::vector<QORPoint> simplified(const std::vector<QORPoint>& ring) {
  std::vector<QORPoint> out;
  for (const QORPoint& p : ring) {
    if (!out.empty() && out.back().x == p.x && out.back().y == p.y) continue;
    while (out.size() >= 2) {
      const QORPoint& a = out[out.size() - 2];
      const QORPoint& b = out.back();
      if (turnAt(a, b, p) != 0) break;
      out.pop_back();
    }
    out.push_back(p);
  }
  while (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y) {
    out.pop_back();
  }
  return out;
}

}  // namespace

std::vector<QORPoint> mergeAlong(const std::vector<QORPoint>& a, const std::vector<QORPoint>& b,
                                 double angle, size_t maxPoints) {
  if (a.size() < 3 || b.size() < 3) return {};
  const Frame frame{std::cos(angle), std::sin(angle)};
  double first = std::numeric_limits<double>::max();
  double last = -first;
  auto turned = [&](const std::vector<QORPoint>& ring) {
    std::vector<std::pair<double, double>> out;
    for (const QORPoint& p : ring) {
      out.push_back({frame.u(p.x, p.y), frame.v(p.x, p.y)});
      first = std::min(first, out.back().first);
      last = std::max(last, out.back().first);
    }
    return out;
  };
  const std::vector<std::pair<double, double>> ta = turned(a);
  const std::vector<std::pair<double, double>> tb = turned(b);
  // Samples half a pixel apart in from each end, a pixel apart between (1).
  std::vector<double> places;
  for (double u = first + 0.5; u < last; u += 1.0) places.push_back(u);
  std::vector<QORPoint> top;
  std::vector<QORPoint> bottom;
  // Rounding a turned point can step a pixel past the rings (off the page at its edge): the
  // points are kept within the rings' box.
  QORPoint least = a.front();
  QORPoint most = a.front();
  for (const std::vector<QORPoint>* ring : {&a, &b}) {
    for (const QORPoint& p : *ring) {
      least = QORPoint{std::min(least.x, p.x), std::min(least.y, p.y)};
      most = QORPoint{std::max(most.x, p.x), std::max(most.y, p.y)};
    }
  }
  auto page = [&](double u, double v) {
    return QORPoint{
        std::clamp(static_cast<int>(std::lround(u * frame.c - v * frame.s)), least.x, most.x),
        std::clamp(static_cast<int>(std::lround(u * frame.s + v * frame.c)), least.y, most.y)};
  };
  for (double u : places) {
    const Extent ea = extentAt(ta, u);
    const Extent eb = extentAt(tb, u);
    Extent e{std::min(ea.low, eb.low), std::max(ea.high, eb.high)};
    if (e.empty()) return {};  // the rings do not meet along the direction
    top.push_back(page(u, e.low));
    bottom.push_back(page(u, e.high));
  }
  if (top.empty()) return {};
  // The ends reach the first and last points along (2).
  top.insert(top.begin(), page(first, frame.v(top.front().x, top.front().y)));
  bottom.insert(bottom.begin(), page(first, frame.v(bottom.front().x, bottom.front().y)));
  top.push_back(page(last, frame.v(top.back().x, top.back().y)));
  bottom.push_back(page(last, frame.v(bottom.back().x, bottom.back().y)));
  std::vector<QORPoint> ring = top;
  ring.insert(ring.end(), bottom.rbegin(), bottom.rend());
  ring = simplified(ring);
  if (ring.size() < 3 || ring.size() > maxPoints) return {};
  if ((twiceArea(ring) > 0) != (twiceArea(a) > 0)) std::reverse(ring.begin(), ring.end());
  PointList points;
  points.reserve(ring.size());
  for (const QORPoint& p : ring) points.push_back({p.x, p.y});
  if (!checkPolygon(points, 0, 0).empty()) return {};
  return ring;
}

int64_t turnAt(const QORPoint& o, const QORPoint& a, const QORPoint& b) {
  return static_cast<int64_t>(a.x - o.x) * (b.y - o.y) -
         static_cast<int64_t>(a.y - o.y) * (b.x - o.x);
}

std::vector<QORPoint> convexHull(const std::vector<QORPoint>& ring) {
  if (ring.empty()) return {};
  std::vector<QORPoint> points = ring;
  std::sort(points.begin(), points.end(), [](const QORPoint& a, const QORPoint& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
  });
  std::vector<QORPoint> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && turnAt(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turnAt(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  if (twiceArea(ring) < 0) std::reverse(hull.begin(), hull.end());
  return hull;
}
