/*
 * Moves whole components between a block's lines by turns of fitting and reassigning. refitBands
 * first lets offShare decide whether enough ink lies off the medial lines, then measures each body
 * once. Each round groups the bodies by `band`, fits one curve per line with fitCurve, and writes
 * moves back into `band`, which is all that one round hands to the next. offShare measures in
 * raster cells, while the fitting works in page pixels.
 */
#include "pagetools/lines/line_refit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pagetools/lines/block_raster.h"
#include "pagetools/lines/medial_lines.h"
#include "pagetools/lines/page_ink.h"

namespace {

constexpr double kBodyChars = 0.5;
constexpr double kOffPitches = 0.35;
constexpr double kOffShare = 0.02;
constexpr double kKnotChars = 0.5;
constexpr double kSigmaPitches = 1.0;
constexpr double kRobustPitches = 0.5;
constexpr int kRobustPasses = 2;
constexpr double kMarginPitches = 0.15;
constexpr double kReachPitches = 1.0;
// A limit on rounds, because bodies that move change the curves and could go on swapping lines.
constexpr int kRounds = 3;

// Body is one body member: its centroid in the block's frame, its ink and its member index.
struct Body {
  double u = 0.0;
  double v = 0.0;
  double ink = 0.0;
  size_t member = 0;
};

// Curve is one line's curve: its v at knots `step` apart from u0, over its bodies' span
// (minU to maxU); no knots for a line without bodies.
struct Curve {
  double u0 = 0.0;
  double step = 1.0;
  double minU = 0.0;
  double maxU = 0.0;
  std::vector<double> v;

  // `v` must hold a knot, or size() - 1 wraps round. Positions past either end take the end knot's
  // value. With u0 0 and step 10, u = 25 gives t = 2.5, halfway between v[2] and v[3].
  double at(double u) const {
    const double t = std::clamp((u - u0) / step, 0.0, static_cast<double>(v.size() - 1));
    const size_t i = static_cast<size_t>(t);
    const size_t j = std::min(v.size() - 1, i + 1);
    return v[i] + (v[j] - v[i]) * (t - static_cast<double>(i));
  }
};

// fitCurve fits refitBands note 3's curve through `bodies` (at least one).
Curve fitCurve(const std::vector<const Body*>& bodies, double step, double pitch) {
  Curve c;
  c.step = step;
  c.minU = std::numeric_limits<double>::max();
  c.maxU = -c.minU;
  for (const Body* b : bodies) {
    c.minU = std::min(c.minU, b->u);
    c.maxU = std::max(c.maxU, b->u);
  }
  c.u0 = c.minU;
  // The extra two put the last knot at or past maxU: a span of 25 with step 10 gives knots at 0,
  // 10, 20 and 30.
  const size_t knots = static_cast<size_t>((c.maxU - c.minU) / step) + 2;
  const double sigma = kSigmaPitches * pitch;
  const double robust = kRobustPitches * pitch;
  std::vector<double> weight(bodies.size(), 1.0);
  for (int pass = 0;; ++pass) {
    std::vector<double> v(knots, std::numeric_limits<double>::quiet_NaN());
    for (size_t k = 0; k < knots; ++k) {
      const double t = c.u0 + static_cast<double>(k) * step;
      double sw = 0.0, su = 0.0, sv = 0.0, suu = 0.0, suv = 0.0;
      for (size_t i = 0; i < bodies.size(); ++i) {
        const double du = bodies[i]->u - t;
        // Beyond three sigma the Gaussian is below about 0.011, too little to matter.
        if (weight[i] == 0.0 || std::abs(du) > 3.0 * sigma) continue;
        const double w = weight[i] * bodies[i]->ink * std::exp(-0.5 * du * du / (sigma * sigma));
        sw += w;
        su += w * du;
        sv += w * bodies[i]->v;
        suu += w * du * du;
        suv += w * du * bodies[i]->v;
      }
      if (sw <= 0.0) continue;
      // Bodies all at one u have no spread and so no slope to fit; the knot then takes their
      // weighted mean v.
      const double spread = suu - su * su / sw;
      const double slope = spread > 1e-9 * sw ? (suv - su * sv / sw) / spread : 0.0;
      // `du` is counted from the knot, so the fitted line's value at du = 0 is the knot's. Two
      // equal bodies at du 10 and 20 with v 5 and 7 give slope 0.2 and 6 - 0.2 * 15 = 3.
      v[k] = sv / sw - slope * su / sw;
    }
    // A knot with no weighted body near it takes the row of the knot before it (or after, at
    // the start); where every body lost its weight the last fit stands.
    const auto first = std::find_if(v.begin(), v.end(), [](double x) { return !std::isnan(x); });
    // The first pass weighs every body 1 and has one right at the first knot, so this can stop
    // only a later pass, when c.v is already filled.
    if (first == v.end()) break;
    std::fill(v.begin(), first, *first);
    for (size_t k = 1; k < knots; ++k) {
      if (std::isnan(v[k])) v[k] = v[k - 1];
    }
    c.v = std::move(v);
    if (pass == kRobustPasses) break;
    for (size_t i = 0; i < bodies.size(); ++i) {
      const double r = (bodies[i]->v - c.at(bodies[i]->u)) / robust;
      // With a pitch of 40 a body 10 pixels off has r = 0.5 and keeps 0.5625 of its weight; from
      // 20 pixels on it has none.
      weight[i] = std::abs(r) < 1.0 ? (1.0 - r * r) * (1.0 - r * r) : 0.0;
    }
  }
  return c;
}

bool isBody(const PageInk& ink, const InkComponent& c) {
  // Box edges are inclusive, hence the + 1.
  return std::max(c.right - c.left, c.bottom - c.top) + 1 >= kBodyChars * ink.charSize;
}

// offShare gives the share of the bodies' ink whose box centre lies more than kOffPitches
// across from its own line's medial line (refitBands note 2).
double offShare(const PageInk& ink, const std::vector<int>& members, const BlockFrame& frame,
                const MedialLines& lines, const std::vector<int>& band) {
  double off = 0.0;
  double all = 0.0;
  for (size_t m = 0; m < members.size(); ++m) {
    const InkComponent& c = ink.components[static_cast<size_t>(members[m])];
    if (band[m] < 0 || !isBody(ink, c)) continue;
    const std::vector<float>& row = lines.rows[static_cast<size_t>(band[m])];
    const double x = (c.left + c.right + 1) / 2.0;
    const double y = (c.top + c.bottom + 1) / 2.0;
    // A box centre can fall outside the raster's columns; it is then measured against the nearest
    // end of the row.
    const double column = std::clamp(frame.column(frame.u(x, y)), 0.0, row.size() - 1.0);
    const double across = std::abs(frame.row(frame.v(x, y)) - row[static_cast<size_t>(column)]);
    all += static_cast<double>(c.ink);
    if (across > kOffPitches * lines.pitch) off += static_cast<double>(c.ink);
  }
  return all > 0.0 ? off / all : 0.0;
}

}  // namespace

bool refitBands(const PageInk& ink, const std::vector<int>& members, const BlockFrame& frame,
                const MedialLines& lines, std::vector<int>& band) {
  const size_t lineCount = lines.rows.size();
  // With a single line there is nowhere to move to. A block without bodies has share 0 and stops
  // here too.
  if (lineCount < 2 || offShare(ink, members, frame, lines, band) <= kOffShare) return false;
  const double pitch = lines.pitch * frame.cell;
  std::vector<Body> bodies;
  for (size_t m = 0; m < members.size(); ++m) {
    // Every body kept here has a band of 0 or more, and moves only give it another line's index,
    // so the indexing by band below holds.
    if (band[m] < 0 || !isBody(ink, ink.components[static_cast<size_t>(members[m])])) continue;
    double su = 0.0, sv = 0.0, n = 0.0;
    forEachInkPixel(ink, members[m], [&](int x, int y) {
      su += frame.u(x + 0.5, y + 0.5);
      sv += frame.v(x + 0.5, y + 0.5);
      n += 1.0;
    });
    bodies.push_back({su / n, sv / n, n, m});
  }
  const double step = std::max(1.0, kKnotChars * ink.charSize);
  bool changed = false;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::vector<const Body*>> held(lineCount);
    // These are pointers into `bodies`, which must not grow from here on.
    for (const Body& b : bodies) held[static_cast<size_t>(band[b.member])].push_back(&b);
    std::vector<Curve> curves(lineCount);
    for (size_t k = 0; k < lineCount; ++k) {
      if (!held[k].empty()) curves[k] = fitCurve(held[k], step, pitch);
    }
    bool moved = false;
    // The curves stay as fitted while bodies move, so the order of the bodies does not affect the
    // result.
    for (const Body& b : bodies) {
      const Curve& own = curves[static_cast<size_t>(band[b.member])];
      if (own.v.empty()) continue;
      const double ownDistance = std::abs(b.v - own.at(b.u));
      int best = band[b.member];
      // Another line must win by the margin, which keeps bodies lying midway from moving. With a
      // pitch of 40 and an own distance of 18, only a curve nearer than 12 pixels takes the body.
      double bestDistance = ownDistance - kMarginPitches * pitch;
      for (size_t k = 0; k < lineCount; ++k) {
        const Curve& c = curves[k];
        if (c.v.empty() || static_cast<int>(k) == band[b.member]) continue;
        // Curves run on level past their ends, so without this a short line could claim bodies far
        // along the block.
        if (b.u < c.minU - kReachPitches * pitch || b.u > c.maxU + kReachPitches * pitch) continue;
        const double d = std::abs(b.v - c.at(b.u));
        if (d < bestDistance) {
          best = static_cast<int>(k);
          bestDistance = d;
        }
      }
      if (best != band[b.member]) {
        band[b.member] = best;
        moved = true;
      }
    }
    // Without a move the next round would fit the same curves again.
    if (!moved) break;
    changed = true;
  }
  return changed;
}
