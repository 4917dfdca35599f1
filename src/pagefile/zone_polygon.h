#pragma once
// The outline and baseline of a text-line zone: the attributes `polygon` and `baseline`, read,
// checked, written, and the pixel rules that the modes apply with them.
//
// Both hold points "x1,y1 x2,y2 ..." in page pixels: non-negative decimal integers, a comma with
// no blank around it, one blank between points. A pixel (x, y) lies inside a polygon when its
// centre (x + 0.5, y + 0.5) does (even-odd rule), so "0,0 4,0 4,2 0,2" holds exactly the 4 x 2
// pixels of the rectangle col=0 row=0 width=4 height=2. The zone's rectangle stays the
// polygon's bounding box clipped to the page, so readers that know no polygon keep working.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pagefile/zone_attributes.h"
#include "pagefile/zone_rect.h"

// PolyPoint is one point of a polygon or baseline, in page pixels.
struct PolyPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PolyPoint&) const = default;
};

using PointList = std::vector<PolyPoint>;

// parseZonePoints reads `text` in the points syntax exactly. Any other text (a blank too many, a
// sign, a letter, a missing coordinate, a number above 1,000,000) gives no value and, when
// `why` is given, sets it to what is wrong ("not x,y at character 5"). The empty text gives an
// empty list.
std::optional<PointList> parseZonePoints(std::string_view text, std::string* why = nullptr);

// formatZonePoints writes the points syntax ("10,20 30,40"); the empty list gives the empty text.
std::string formatZonePoints(const PointList& points);

// checkPolygon gives what is wrong with `points` as a zone outline on a page of the given
// size, or the empty text when nothing is.
//   1. Fewer than 3 distinct points: "2 points, at least 3 needed".
//   2. A point beyond the page by more than an eighth of its width or height is far outside;
//      points nearer than that are kept, and the box is clipped to the page. A page of width
//      or height 0 (size unknown) checks no point.
//   3. Two edges that are not neighbours touch or cross: self-intersecting. Repeated
//      consecutive points count once.
//   4. A polygon of zero area (all points on one line) is refused.
//   5. More than 10,000 points are refused before any other check (the edge test takes time in
//      the square of the count).
std::string checkPolygon(const PointList& points, int pageWidth, int pageHeight);

// checkBaseline gives what is wrong with `points` as a baseline (fewer than 2 or more than 10,000
// points, a point far outside the page as in checkPolygon), or the empty text.
std::string checkBaseline(const PointList& points, int pageWidth, int pageHeight);

// polygonBox returns the bounding box of the pixels the polygon can hold, clipped to the page:
// from the least x and y up to the greatest x and y, exclusive. A box wholly outside the page
// has width or height 0.
ZoneRect polygonBox(const PointList& points, int pageWidth, int pageHeight);

// ZoneGeometry is what a zone line says about its outline and baseline, after checking; an
// empty list means the attribute is missing or was refused.
struct ZoneGeometry {
  PointList polygon;
  PointList baseline;
  bool hasPolygon() const { return !polygon.empty(); }
  bool hasBaseline() const { return !baseline.empty(); }
};

// readZoneGeometry reads `polygon` and `baseline` of a zone line (kPolygonExact, kBaselineExact)
// on a page of the given size.
// A value that parseZonePoints, checkPolygon or checkBaseline refuses is dropped and one line is
// added to `notices` naming the zone by its rectangle and saying why:
//   "zone col=10 row=20 width=300 height=60: polygon "5,5 9,9": 2 points, at least 3 needed;
//   the zone keeps its rectangle"
// A missing attribute is no notice. `notices` may be null (nothing is reported).
ZoneGeometry readZoneGeometry(std::u16string_view zoneLine, int pageWidth, int pageHeight,
                              std::vector<std::string>* notices);

// writeZonePoints sets the attribute `key` (kPolygonExact or kBaselineExact) of a zone line to
// the points, found and replaced by the key's whole needle so that a value of another attribute
// cannot be taken for it; a missing attribute is added as setAttribute adds one (after the last
// double quote of the line).
void writeZonePoints(std::u16string& zoneLine, AttributeKey key, const PointList& points);

// copyZoneGeometry copies the `polygon` and `baseline` values of `source`, as they stand (a
// refused value too, so nothing is lost), into a zone line composed afresh from it, replacing or
// adding each by its whole needle; an attribute `source` lacks is not written.
void copyZoneGeometry(std::u16string& zoneLine, std::u16string_view source);

// RowSpan is the run of pixels [x0, x1) of one row that lies inside a polygon.
struct RowSpan {
  int x0 = 0;
  int x1 = 0;
};

// polygonRowSpans returns, for each row of `rect` (top to bottom), the spans of that row inside
// the polygon, in page columns clipped to the rectangle, left to right.
std::vector<std::vector<RowSpan>> polygonRowSpans(const PointList& polygon, const ZoneRect& rect);

// baselineRowAt returns the row of the baseline at page column `x` (a real number): linear
// between the two points whose columns enclose x, the first such segment in the list; past the
// baseline's ends, the row of the nearer end. An empty baseline gives 0.
double baselineRowAt(const PointList& baseline, double x);

// baselineSlopeAt returns dy/dx of the baseline segment that baselineRowAt uses at x; 0 past
// the ends, for a vertical segment, and for an empty baseline.
double baselineSlopeAt(const PointList& baseline, double x);

// CutSegment is the drawn form of one cut: from the outline's top edge to its bottom edge.
struct CutSegment {
  PolyPoint top;
  PolyPoint bottom;
};

// cutSegment gives the cut at baseline column x of a zone with an outline: the segment through
// (x, baselineRowAt(x)) perpendicular to the baseline (vertical without baseline), from the
// nearest crossing with the outline above that point to the nearest below, rounded to whole
// pixels. A line that meets the outline on one side only, or not at all, gives no value.
std::optional<CutSegment> cutSegment(const PointList& polygon, const PointList& baseline, int x);

// clipPolygonBetweenCuts returns the part of the polygon between two cuts at baseline columns
// x0 < x1: each cut is the line through (x, baselineRowAt(x)) perpendicular to the baseline
// there, or the vertical line through column x when `baseline` is empty. An x0 of INT_MIN or an
// x1 of INT_MAX stands for no cut on that side. Crossing points are
// rounded to whole pixels and repeated points dropped; fewer than 3 points left give the empty
// list.
PointList clipPolygonBetweenCuts(const PointList& polygon, const PointList& baseline, int x0,
                                 int x1);
