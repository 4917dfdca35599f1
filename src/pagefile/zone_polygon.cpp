/*
 * Reads, checks and writes the outline and baseline of a zone line, and does the geometry on them.
 * Text passes through parseZonePoints and then checkPolygon or checkBaseline; readZoneGeometry
 * hands out only lists that passed both, and an empty list otherwise. The geometry functions do
 * not repeat these checks. A baseline is a function from column to row: segmentAt picks the
 * segment for a column, and the row, the slope and the slanted cuts between words all follow from
 * it. Rows grow downwards.
 */
#include "pagefile/zone_polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pagefile/attributes.h"

namespace {

// The limit keeps the integer geometry in range: one product of two differences reaches at most
// 10^12, and the area sum over 10000 points stays far below the 64-bit maximum.
constexpr int kMaxCoordinate = 1000000;
// checkPolygon compares edges pair by pair, so this many points already mean about 50 million
// pairs.
constexpr std::size_t kMaxPoints = 10000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// readCoordinate reads the digits at `pos` as one coordinate; no digit, or a value above
// kMaxCoordinate, gives no value.
std::optional<int> readCoordinate(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  int64_t value = 0;
  while (pos < text.size() && isDigit(text[pos])) {
    value = value * 10 + (text[pos] - '0');
    // Tested after each digit, so a long row of digits stops before it can overflow. A sign is no
    // digit, so "-5" is refused too.
    if (value > kMaxCoordinate) return std::nullopt;
    ++pos;
  }
  if (pos == start) return std::nullopt;
  return static_cast<int>(value);
}

// distinctPoints drops points equal to the one before them, and a last point equal to the first.
PointList distinctPoints(const PointList& points) {
  PointList out;
  for (const PolyPoint& p : points) {
    // A repeated point would make an edge of no length, whose two neighbours then meet in one
    // point and would count as a self-intersection. A, A, B, C, A becomes A, B, C.
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  }
  while (out.size() > 1 && out.back() == out.front()) out.pop_back();
  return out;
}

// Twice the signed area of the triangle o, a, b: its sign tells on which side of the line from o
// to a the point b lies, and 0 means on that line. Widening comes before multiplying, as the
// products exceed 32 bits.
int64_t cross(PolyPoint o, PolyPoint a, PolyPoint b) {
  return int64_t{a.x - o.x} * (b.y - o.y) - int64_t{a.y - o.y} * (b.x - o.x);
}

// Compares bounding boxes only, so the answer holds just for a p already known to lie on the line
// through a and b.
bool onSegment(PolyPoint a, PolyPoint b, PolyPoint p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

int sign(int64_t v) { return (v > 0) - (v < 0); }

bool segmentsTouch(PolyPoint a, PolyPoint b, PolyPoint c, PolyPoint d) {
  const int d1 = sign(cross(c, d, a)), d2 = sign(cross(c, d, b));
  const int d3 = sign(cross(a, b, c)), d4 = sign(cross(a, b, d));
  // A true crossing: each segment has its ends strictly on both sides of the other. The return
  // below adds the cases where an end lies on the other segment, so mere contact and overlap count
  // as touching.
  if (d1 != d2 && d3 != d4 && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0) return true;
  return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) ||
         (d3 == 0 && onSegment(a, b, c)) || (d4 == 0 && onSegment(a, b, d));
}

std::string farOutside(const PointList& points, int pageWidth, int pageHeight) {
  if (pageWidth <= 0 || pageHeight <= 0) return {};  // a page of unknown size checks nothing
  // An eighth of the page is allowed as overshoot: a page 1000 wide accepts x up to 1125.
  const int64_t xLimit = int64_t{pageWidth} + pageWidth / 8;
  const int64_t yLimit = int64_t{pageHeight} + pageHeight / 8;
  for (const PolyPoint& p : points) {
    if (p.x > xLimit || p.y > yLimit) {
      return "point " + formatInt(p.x) + "," + formatInt(p.y) + " far outside the page " +
             formatInt(pageWidth) + " x " + formatInt(pageHeight);
    }
  }
  return {};
}

std::string describeRect(const ZoneRect& r) {
  return "zone col=" + formatInt(r.col) + " row=" + formatInt(r.row) + " width=" +
         formatInt(r.width) + " height=" + formatInt(r.height);
}

// readChecked reads one points attribute: missing gives the empty list silently, a refused
// value gives the empty list and a notice.
PointList readChecked(std::u16string_view zoneLine, AttributeKey key, bool polygon, int pageWidth,
                      int pageHeight, std::vector<std::string>* notices) {
  if (!hasAttribute(zoneLine, key)) return {};
  const std::string value = narrow(getAttribute(zoneLine, key));
  std::string why;
  std::optional<PointList> points = parseZonePoints(value, &why);
  if (points) {
    why = polygon ? checkPolygon(*points, pageWidth, pageHeight)
                  : checkBaseline(*points, pageWidth, pageHeight);
  }
  // An attribute that is present but empty parses to no points and then fails the check for too
  // few, so it gives a notice, unlike a missing one.
  if (points && why.empty()) return *points;
  if (notices) {
    notices->push_back(describeRect(readZoneRect(zoneLine)) + ": " + narrow(key.name) + " \"" +
                       value + "\": " + why + "; the zone keeps its rectangle");
  }
  return {};
}

// segmentAt finds the first baseline segment whose columns enclose x; -1 when none does.
int segmentAt(const PointList& baseline, double x) {
  for (std::size_t i = 0; i + 1 < baseline.size(); ++i) {
    const double a = baseline[i].x, b = baseline[i + 1].x;
    // Vertical segments are skipped, which keeps the callers from dividing by zero. Segments may
    // run either way, and a column shared by two belongs to the earlier one.
    if (std::min(a, b) <= x && x <= std::max(a, b) && a != b) return static_cast<int>(i);
  }
  return -1;
}

struct RealPoint {
  double x = 0;
  double y = 0;
};

// clipHalfPlane keeps the part of the polygon where (p - origin) . dir >= 0 (Sutherland-Hodgman).
std::vector<RealPoint> clipHalfPlane(const std::vector<RealPoint>& in, RealPoint origin,
                                     RealPoint dir) {
  std::vector<RealPoint> out;
  const auto side = [&](RealPoint p) { return (p.x - origin.x) * dir.x + (p.y - origin.y) * dir.y; };
  for (std::size_t i = 0; i < in.size(); ++i) {
    const RealPoint a = in[i], b = in[(i + 1) % in.size()];
    const double sa = side(a), sb = side(b);
    if (sa >= 0) out.push_back(a);
    // The edge crosses the border, so its crossing point joins the result. One side value is
    // negative and the other is not, so the divisor cannot be 0: sa = 3 and sb = -1 give t = 0.75.
    if ((sa >= 0) != (sb >= 0)) {
      const double t = sa / (sa - sb);
      out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
  }
  return out;
}

// cutDirection is the unit vector along the baseline at column x (pointing to larger x).
RealPoint cutDirection(const PointList& baseline, double x) {
  const double s = baseline.empty() ? 0.0 : baselineSlopeAt(baseline, x);
  // Slope 0.75 gives n = 1.25 and the direction (0.8, 0.6). Slope 0, as without a baseline or past
  // its ends, gives (1, 0) and thus an upright cut.
  const double n = std::sqrt(1.0 + s * s);
  return {1.0 / n, s / n};
}

}  // namespace

std::optional<PointList> parseZonePoints(std::string_view text, std::string* why) {
  PointList points;
  std::size_t pos = 0;
  const auto fail = [&](std::size_t at) -> std::optional<PointList> {
    // Positions are reported from 1: "10,20 30;40" fails in its second point, which starts at
    // character 7.
    if (why) *why = "not x,y at character " + formatInt(static_cast<int>(at + 1));
    return std::nullopt;
  };
  while (pos < text.size()) {
    if (!points.empty()) {
      // Exactly one blank separates points. A trailing blank fails as well, since a point must
      // follow it, while an empty text is a valid empty list.
      if (text[pos] != ' ') return fail(pos);
      ++pos;
    }
    const std::size_t start = pos;
    const std::optional<int> x = readCoordinate(text, pos);
    if (!x || pos >= text.size() || text[pos] != ',') return fail(start);
    ++pos;
    const std::optional<int> y = readCoordinate(text, pos);
    if (!y) return fail(start);
    points.push_back({*x, *y});
  }
  return points;
}

std::string formatZonePoints(const PointList& points) {
  std::string out;
  for (const PolyPoint& p : points) {
    if (!out.empty()) out += ' ';
    out += formatInt(p.x) + "," + formatInt(p.y);
  }
  return out;
}

// Returns an empty text for a usable outline, else the reason for refusal. The point count is
// tested first, to bound the pairwise edge test further down.
std::string checkPolygon(const PointList& points, int pageWidth, int pageHeight) {
  if (points.size() > kMaxPoints) return "more than " + formatInt(int{kMaxPoints}) + " points";
  const PointList ring = distinctPoints(points);
  if (ring.size() < 3) return formatInt(static_cast<int>(ring.size())) + " points, at least 3 needed";
  std::string far = farOutside(ring, pageWidth, pageHeight);
  if (!far.empty()) return far;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Starts at i + 2 because adjoining edges share a point and would always touch.
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (segmentsTouch(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) {
        return "self-intersecting (edges from " + formatInt(ring[i].x) + "," +
               formatInt(ring[i].y) + " and from " + formatInt(ring[j].x) + "," +
               formatInt(ring[j].y) + ")";
      }
    }
  }
  // Sums twice the signed area: (0,0), (4,0), (0,3) give 12 for an area of 6. The sign depends on
  // the direction of the points, so either direction is accepted and only 0 is refused.
  int64_t area = 0;
  for (std::size_t i = 0; i < n; ++i) area += cross({0, 0}, ring[i], ring[(i + 1) % n]);
  if (area == 0) return "no area (all points on one line)";
  return {};
}

// Direction, repeats and crossings are not examined. A baseline with all points in one column
// passes, and baselineRowAt then gives the row of one of its points for each x.
std::string checkBaseline(const PointList& points, int pageWidth, int pageHeight) {
  if (points.size() > kMaxPoints) return "more than " + formatInt(int{kMaxPoints}) + " points";
  if (points.size() < 2) return formatInt(static_cast<int>(points.size())) + " points, at least 2 needed";
  return farOutside(points, pageWidth, pageHeight);
}

ZoneRect polygonBox(const PointList& points, int pageWidth, int pageHeight) {
  if (points.empty()) return {};
  int x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (const PolyPoint& p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Only the far sides need limiting for coordinates read from a line, which are never negative.
  // Columns 90 to 130 on a page 100 wide give col 90 and width 10; an outline wholly beyond the
  // page gives width 0.
  x0 = std::min(x0, pageWidth);
  y0 = std::min(y0, pageHeight);
  x1 = std::min(x1, pageWidth);
  y1 = std::min(y1, pageHeight);
  return {x0, y0, x1 - x0, y1 - y0};
}

ZoneGeometry readZoneGeometry(std::u16string_view zoneLine, int pageWidth, int pageHeight,
                              std::vector<std::string>* notices) {
  ZoneGeometry g;
  g.polygon = readChecked(zoneLine, kPolygonExact, true, pageWidth, pageHeight, notices);
  g.baseline = readChecked(zoneLine, kBaselineExact, false, pageWidth, pageHeight, notices);
  return g;
}

namespace {

// The key's needle must end in the opening quote, as those of kPolygonExact and kBaselineExact do,
// because the value is taken to start right behind it.
void setRawValue(std::u16string& zoneLine, AttributeKey key, std::u16string_view value) {
  const std::u16string_view needle = key.needle;
  const std::size_t at = zoneLine.find(needle);
  if (at != std::u16string::npos) {
    const std::size_t open = at + needle.size();
    std::size_t close = zoneLine.find(u'"', open);
    if (close == std::u16string::npos) close = zoneLine.size();
    zoneLine.replace(open, close - open, value);
    return;
  }
  // A missing attribute goes behind the last quote of the line, hence after its last attribute;
  // the needle brings the blank, the name and the opening quote. A line without quotes stays
  // unchanged.
  const std::size_t last = zoneLine.rfind(u'"');
  if (last == std::u16string::npos) return;
  zoneLine.insert(last + 1, std::u16string(needle) + std::u16string(value) + u"\"");
}

}  // namespace

void writeZonePoints(std::u16string& zoneLine, AttributeKey key, const PointList& points) {
  setRawValue(zoneLine, key, widen(formatZonePoints(points)));
}


void copyZoneGeometry(std::u16string& zoneLine, std::u16string_view source) {
  for (const AttributeKey key : {kPolygonExact, kBaselineExact}) {
    // Copies the text as it stands, without parsing it. What the source lacks is left as it is in
    // zoneLine.
    if (hasAttribute(source, key)) setRawValue(zoneLine, key, getAttribute(source, key));
  }
}

std::vector<std::vector<RowSpan>> polygonRowSpans(const PointList& polygon, const ZoneRect& rect) {
  std::vector<std::vector<RowSpan>> rows(static_cast<std::size_t>(std::max(0, rect.height)));
  const std::size_t n = polygon.size();
  std::vector<double> crossings;
  for (int r = 0; r < rect.height; ++r) {
    // Rows are sampled at pixel centres. Vertices have whole coordinates, so none lies on the
    // sampled line: the crossings of a closed outline are even in number, and an edge that crosses
    // is never level.
    const double yc = rect.row + r + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const PolyPoint a = polygon[i], b = polygon[(i + 1) % n];
      if ((a.y < yc) != (b.y < yc)) {
        crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings alternate between entering and leaving the outline, so each pair bounds one
    // inside stretch.
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      // Pixel x is inside when xa < x + 0.5 < xb.
      int x0 = static_cast<int>(std::floor(crossings[k] - 0.5)) + 1;
      // Crossings at 10.0 and 20.0 give [10, 20), so outlines that share an edge share no pixel. A
      // centre exactly on a crossing, as with 10.5, is left out.
      int x1 = static_cast<int>(std::ceil(crossings[k + 1] - 0.5));
      x0 = std::max(x0, rect.col);
      x1 = std::min(x1, rect.col + rect.width);
      if (x0 < x1) rows[static_cast<std::size_t>(r)].push_back({x0, x1});
    }
  }
  return rows;
}

double baselineRowAt(const PointList& baseline, double x) {
  if (baseline.empty()) return 0.0;
  const int i = segmentAt(baseline, x);
  if (i >= 0) {
    const PolyPoint a = baseline[static_cast<std::size_t>(i)], b = baseline[static_cast<std::size_t>(i) + 1];
    // Linear between the two points: from (0,10) to (100,20), x = 25 gives row 12.5.
    return a.y + (x - a.x) * (b.y - a.y) / static_cast<double>(b.x - a.x);
  }
  const auto [lo, hi] = std::minmax_element(baseline.begin(), baseline.end(),
                                            [](PolyPoint a, PolyPoint b) { return a.x < b.x; });
  return x < lo->x ? lo->y : hi->y;
}

double baselineSlopeAt(const PointList& baseline, double x) {
  const int i = segmentAt(baseline, x);
  if (i < 0) return 0.0;
  const PolyPoint a = baseline[static_cast<std::size_t>(i)], b = baseline[static_cast<std::size_t>(i) + 1];
  return (b.y - a.y) / static_cast<double>(b.x - a.x);
}

std::optional<CutSegment> cutSegment(const PointList& polygon, const PointList& baseline,
                                     int x) {
  const RealPoint along = cutDirection(baseline, x);
  // For a baseline direction of (0.8, 0.6) this is (-0.6, 0.8): the cut leans with the text,
  // square to its baseline.
  const RealPoint down{-along.y, along.x};  // perpendicular, pointing to larger rows
  RealPoint origin{double(x), 0.0};
  if (!baseline.empty()) {
    origin.y = baselineRowAt(baseline, x);
  } else if (!polygon.empty()) {
    const auto [lo, hi] = std::minmax_element(polygon.begin(), polygon.end(),
                                              [](PolyPoint a, PolyPoint b) { return a.y < b.y; });
    // Without a baseline the cut starts halfway between the highest and lowest points of the
    // outline. With rows 10 to 50 and upright sides, it runs from t = -20 to t = 20.
    origin.y = (lo->y + hi->y) / 2.0;
  }
  double up = -1e18, below = 1e18;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const PolyPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    // Solve origin + t * down = a + u * (b - a) for t, with u in [0, 1].
    const double ex = b.x - a.x, ey = b.y - a.y;
    // Zero when the edge is parallel to the cut or has no length; such an edge gives no single
    // crossing.
    const double det = down.x * (-ey) - down.y * (-ex);
    if (det == 0) continue;
    const double rx = a.x - origin.x, ry = a.y - origin.y;
    const double t = (rx * (-ey) - ry * (-ex)) / det;
    const double u = (down.x * ry - down.y * rx) / det;
    if (u < 0 || u > 1) continue;
    // Keeps the nearest crossing on each side of the origin, so in an outline with several lobes
    // the cut stays in the one around the origin. A crossing at t = 0 serves both sides.
    if (t <= 0) up = std::max(up, t);
    if (t >= 0) below = std::min(below, t);
  }
  // A side without a crossing, as when the origin lies above the whole outline or there is no
  // outline, means no cut.
  if (up == -1e18 || below == 1e18) return std::nullopt;
  const auto at = [&](double t) {
    return PolyPoint{static_cast<int>(std::lround(origin.x + t * down.x)),
                     static_cast<int>(std::lround(origin.y + t * down.y))};
  };
  return CutSegment{at(up), at(below)};
}

PointList clipPolygonBetweenCuts(const PointList& polygon, const PointList& baseline, int x0,
                                 int x1) {
  std::vector<RealPoint> ring;
  for (const PolyPoint& p : polygon) ring.push_back({double(p.x), double(p.y)});
  const auto cutOrigin = [&](int x) {
    return RealPoint{double(x), baseline.empty() ? 0.0 : baselineRowAt(baseline, x)};
  };
  const RealPoint d0 = cutDirection(baseline, x0), d1 = cutDirection(baseline, x1);
  // INT32_MIN and INT32_MAX stand for an open side. The second direction is negated to keep what
  // lies left of x1. Pieces that meet at the same column are cut along the same line.
  if (x0 != INT32_MIN) ring = clipHalfPlane(ring, cutOrigin(x0), d0);
  if (x1 != INT32_MAX) ring = clipHalfPlane(ring, cutOrigin(x1), {-d1.x, -d1.y});
  PointList out;
  for (const RealPoint& p : ring) {
    out.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
  }
  // Rounding can make neighbouring points equal, so they are merged before the count decides
  // whether an area is left.
  out = distinctPoints(out);
  if (out.size() < 3) return {};
  return out;
}
