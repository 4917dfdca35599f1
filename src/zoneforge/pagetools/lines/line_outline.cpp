#include "pagetools/lines/line_outline.h"

#include <algorithm>
#include <cmath>

#include "pagefile/zone_polygon.h"
#include "pagetools/lines/medial_lines.h"
#include "pagetools/lines/outline_merge.h"

namespace {

constexpr double kOutside = 1.0;
constexpr double kOverlap = 2.0;
// Two edges of an outline closer than this, square to themselves, may meet once their ends are
// rounded to page pixels.
constexpr double kMeetPixels = 2.0;

// pagePoint gives the page pixel of (u, v), kept on the page.
QORPoint pagePoint(const BlockFrame& frame, const PageInk& ink, double u, double v) {
  const int x = static_cast<int>(std::lround(frame.x(u, v)));
  const int y = static_cast<int>(std::lround(frame.y(u, v)));
  return QORPoint(std::clamp(x, 0, std::max(0, ink.width - 1)),
                  std::clamp(y, 0, std::max(0, ink.height - 1)));
}

// outlinePoint gives the page point of (u, v), kept within the page's outer edges: the outline
// of ink on the last row or column passes beyond the pixels' centres.
QORPoint outlinePoint(const BlockFrame& frame, const PageInk& ink, double u, double v) {
  const int x = static_cast<int>(std::lround(frame.x(u, v)));
  const int y = static_cast<int>(std::lround(frame.y(u, v)));
  return QORPoint(std::clamp(x, 0, ink.width), std::clamp(y, 0, ink.height));
}

// addPoint appends `p` unless it repeats the last point. A last point from which the path would
// turn straight back along itself (rounding to page pixels can make a short step do that) is
// dropped first, so that no two edges of an outline lie on each other.
void addPoint(std::vector<QORPoint>& points, const QORPoint& p) {
  while (points.size() >= 2) {
    const QORPoint& a = points[points.size() - 2];
    const QORPoint& b = points.back();
    const long cross = static_cast<long>(b.x - a.x) * (p.y - b.y) -
                       static_cast<long>(b.y - a.y) * (p.x - b.x);
    const long dot = static_cast<long>(b.x - a.x) * (p.x - b.x) +
                     static_cast<long>(b.y - a.y) * (p.y - b.y);
    if (cross != 0 || dot >= 0) break;
    points.pop_back();
  }
  if (points.empty() || points.back().x != p.x || points.back().y != p.y) points.push_back(p);
}

}  // namespace

std::vector<Envelope> splitAtGaps(const Envelope& e, double binWidth, double u0, double gap,
                                  double shortest) {
  struct Run {
    size_t first;
    size_t last;
  };
  std::vector<Run> runs;
  for (size_t b = 0; b < e.top.size(); ++b) {
    if (e.top[b] > e.bottom[b]) continue;
    if (runs.empty() || static_cast<double>(b - runs.back().last - 1) * binWidth > gap) {
      runs.push_back({b, b});
    }
    runs.back().last = b;
  }
  auto length = [&](const Run& r) { return static_cast<double>(r.last - r.first + 1) * binWidth; };
  for (size_t i = 0; runs.size() > 1 && i < runs.size();) {
    if (length(runs[i]) >= shortest) {
      ++i;
      continue;
    }
    const bool withPrevious =
        i + 1 == runs.size() ||
        (i > 0 && runs[i].first - runs[i - 1].last <= runs[i + 1].first - runs[i].last);
    const size_t keep = withPrevious ? i - 1 : i;
    runs[keep].last = runs[keep + 1].last;
    runs.erase(runs.begin() + static_cast<long>(keep + 1));
    i = keep;
  }
  if (runs.size() <= 1) return {e};
  std::vector<Envelope> pieces;
  for (const Run& r : runs) {
    Envelope piece;
    piece.top.assign(e.top.size(), std::numeric_limits<float>::max());
    piece.bottom.assign(e.bottom.size(), -std::numeric_limits<float>::max());
    std::copy(e.top.begin() + static_cast<long>(r.first),
              e.top.begin() + static_cast<long>(r.last + 1),
              piece.top.begin() + static_cast<long>(r.first));
    std::copy(e.bottom.begin() + static_cast<long>(r.first),
              e.bottom.begin() + static_cast<long>(r.last + 1),
              piece.bottom.begin() + static_cast<long>(r.first));
    piece.count.assign(e.count.size(), 0);
    std::copy(e.count.begin() + static_cast<long>(r.first),
              e.count.begin() + static_cast<long>(r.last + 1),
              piece.count.begin() + static_cast<long>(r.first));
    piece.minU = std::max(e.minU, u0 + static_cast<double>(r.first) * binWidth);
    piece.maxU = std::min(e.maxU, u0 + static_cast<double>(r.last + 1) * binWidth);
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

FoundLine outline(const Envelope& envelope, double binWidth, const BlockFrame& frame,
                  const PageInk& ink, const std::vector<float>& medial,
                  const std::vector<int>& anchors, int columns, double charCells) {
  FoundLine line;
  const size_t bins = envelope.top.size();
  std::vector<size_t> used;
  for (size_t b = 0; b < bins; ++b) {
    if (envelope.top[b] <= envelope.bottom[b]) used.push_back(b);
  }
  auto binStart = [&](size_t b) {
    return std::max(envelope.minU - kOutside, frame.u0 + b * binWidth);
  };
  auto binEnd = [&](size_t b) {
    return std::min(envelope.maxU + kOutside, frame.u0 + (b + 1) * binWidth);
  };
  // The outline's top and bottom per used bin. Where two neighbouring bins' spans across the
  // line do not overlap by kOverlap (a mark beside a letter's body), the second reaches towards
  // the first, so that the steps between them down the top and up the bottom never meet.
  std::vector<double> top(used.size());
  std::vector<double> bottom(used.size());
  for (size_t k = 0; k < used.size(); ++k) {
    top[k] = envelope.top[used[k]] - kOutside;
    bottom[k] = envelope.bottom[used[k]] + kOutside;
    if (k == 0 || used[k] != used[k - 1] + 1) continue;
    top[k] = std::min(top[k], bottom[k - 1] - kOverlap);
    bottom[k] = std::max(bottom[k], top[k - 1] + kOverlap);
  }
  for (size_t k = 0; k < used.size(); ++k) {
    addPoint(line.polygon, outlinePoint(frame, ink, binStart(used[k]), top[k]));
    addPoint(line.polygon, outlinePoint(frame, ink, binEnd(used[k]), top[k]));
  }
  for (size_t k = used.size(); k-- > 0;) {
    addPoint(line.polygon, outlinePoint(frame, ink, binEnd(used[k]), bottom[k]));
    addPoint(line.polygon, outlinePoint(frame, ink, binStart(used[k]), bottom[k]));
  }
  // Where used bins lie apart with empty bins between, the top and the bottom each cross the
  // gap on one edge. Those two edges stay at least the two bins' smaller span apart across the
  // line, but a steep crossing brings them closer square to themselves, and once their ends
  // are rounded to page pixels (half a pixel each way) they may meet; so may a top and a
  // bottom clamped onto one edge of the page. There an outline that touches itself is replaced
  // by the hull of its points, which holds the same ink. Elsewhere the check is skipped: it
  // takes time in the square of the points.
  bool mayMeet = false;
  for (size_t k = 1; k < used.size() && !mayMeet; ++k) {
    if (used[k] == used[k - 1] + 1) continue;
    const double along = binStart(used[k]) - binEnd(used[k - 1]);
    if (along <= 0.0) {
      mayMeet = true;
      break;
    }
    const double steepest = std::max(std::abs(top[k] - top[k - 1]),
                                     std::abs(bottom[k] - bottom[k - 1])) / along;
    const double apart = std::min(bottom[k] - top[k], bottom[k - 1] - top[k - 1]);
    mayMeet = apart / std::sqrt(1.0 + steepest * steepest) < kMeetPixels;
  }
  for (const QORPoint& p : line.polygon) {
    mayMeet = mayMeet || p.x == 0 || p.y == 0 || p.x == ink.width || p.y == ink.height;
  }
  if (mayMeet && line.polygon.size() >= 3) {
    PointList points;
    for (const QORPoint& p : line.polygon) points.push_back({p.x, p.y});
    if (!checkPolygon(points, 0, 0).empty()) line.polygon = convexHull(line.polygon);
  }
  // Baseline: the medial line from the end of the ink back to its start, through the middle of
  // each slice (sliceBounds) at the medial line's mean row over the slice's columns within its
  // peaks: the medial line moves with each step's peak, and the readers that straighten a line
  // along its baseline want it as even as the slices' own peaks were.
  auto rowV = [&](double column) {
    const int c = std::clamp(static_cast<int>(column), 0, columns - 1);
    return frame.v0 + (medial[c] + 0.5) * frame.cell;
  };
  const double lastU = envelope.maxU;
  const double firstU = envelope.minU;
  addPoint(line.baseline, pagePoint(frame, ink, lastU, rowV(frame.column(lastU))));
  const std::vector<int> bounds = sliceBounds(columns, charCells);
  for (size_t s = bounds.size() - 1; s-- > 0;) {
    const int centre = (bounds[s] + bounds[s + 1]) / 2;
    const double u = frame.u0 + (centre + 0.5) * frame.cell;
    if (u <= firstU || u >= lastU) continue;
    double sum = 0.0;
    int count = 0;
    // A line without peaks of its own (a chain) runs over every column.
    const int last = std::min(bounds[s + 1], anchors.empty() ? columns : anchors.back() + 1);
    for (int c = std::max(bounds[s], anchors.empty() ? 0 : anchors.front()); c < last; ++c) {
      sum += medial[c];
      ++count;
    }
    const double row = count > 0 ? sum / count : medial[centre];
    addPoint(line.baseline, pagePoint(frame, ink, u, frame.v0 + (row + 0.5) * frame.cell));
  }
  addPoint(line.baseline, pagePoint(frame, ink, firstU, rowV(frame.column(firstU))));
  if (line.baseline.size() == 1) line.baseline.push_back(line.baseline.front());
  return line;
}
