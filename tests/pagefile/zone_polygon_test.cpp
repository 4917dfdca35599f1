/*
 * Exercises zone outlines from text to pixels: points are read from a zone line, written back or
 * copied, and then used to box, mask, span and cut an image region. Points are column,row pairs
 * with rows growing downwards, and an outline closes itself from its last point to its first. A
 * refused attribute comes back as an empty list plus a notice, the same empty list that an absent
 * attribute gives without one. The cutting functions take an empty baseline to mean vertical cuts.
 */
#include "pagefile/zone_polygon.h"

#include "pagefile/zone_ink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORImage.h"
#include "image_fixtures.h"

namespace {

// Polygon and baseline are judged apart, so a bad baseline leaves a good polygon in place. The
// page limit has some slack: column 105 on a page 100 wide is kept, while row 91 on a page 80 high
// is refused.
TEST(ReadZoneGeometry, KeepsGoodValuesAndRefusesBadOnesNamingTheZone) {
  const std::u16string head =
      u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"10\" row=\"20\" width=\"30\" "
      u"height=\"40\"";
  // Repeats the four rectangle values of `head`, because the notices identify a zone by them;
  // change both together.
  const std::string zone = "zone col=10 row=20 width=30 height=40: ";
  const struct {
    const char* why;
    std::u16string attributes;
    PointList polygon, baseline;
    // Compared as a whole list, so the order counts: the polygon's notice precedes the baseline's.
    // The character position in a notice counts from 1 and marks where the failing point starts,
    // not the offending character: in "5,5 9,x 1,9" the x is character 7, but the notice says 5.
    std::vector<std::string> notices;
  } kCases[] = {
      {"none: the zone is a plain rectangle", u"", {}, {}, {}},
      {"both good",
       u" polygon=\"10,20 40,20 40,60 10,60\" baseline=\"40,50 10,52\"",
       {{10, 20}, {40, 20}, {40, 60}, {10, 60}},
       {{40, 50}, {10, 52}},
       {}},
      {"a point a little past the page edge is kept", u" polygon=\"0,0 105,0 105,10\"",
       {{0, 0}, {105, 0}, {105, 10}}, {}, {}},
      {"too few points", u" polygon=\"5,5 9,9\"", {}, {},
       {zone + "polygon \"5,5 9,9\": 2 points, at least 3 needed; the zone keeps its rectangle"}},
      {"a repeated point does not count twice", u" polygon=\"5,5 9,9 9,9 5,5\"", {}, {},
       {zone + "polygon \"5,5 9,9 9,9 5,5\": 2 points, at least 3 needed; the zone keeps its "
               "rectangle"}},
      {"not a number", u" polygon=\"5,5 9,x 1,9\"", {}, {},
       {zone + "polygon \"5,5 9,x 1,9\": not x,y at character 5; the zone keeps its rectangle"}},
      {"a blank around the comma", u" polygon=\"5, 5 9,9 1,9\"", {}, {},
       {zone + "polygon \"5, 5 9,9 1,9\": not x,y at character 1; the zone keeps its rectangle"}},
      {"two blanks between points", u" polygon=\"5,5  9,9 1,9\"", {}, {},
       {zone + "polygon \"5,5  9,9 1,9\": not x,y at character 5; the zone keeps its rectangle"}},
      {"negative", u" polygon=\"-5,5 9,9 1,9\"", {}, {},
       {zone + "polygon \"-5,5 9,9 1,9\": not x,y at character 1; the zone keeps its rectangle"}},
      {"far outside a 100 x 80 page", u" polygon=\"5,5 9,9 1,91\"", {}, {},
       {zone + "polygon \"5,5 9,9 1,91\": point 1,91 far outside the page 100 x 80; the zone "
               "keeps its rectangle"}},
      {"a bow tie", u" polygon=\"0,0 10,10 10,0 0,10\"", {}, {},
       {zone + "polygon \"0,0 10,10 10,0 0,10\": self-intersecting (edges from 0,0 and from "
               "10,0); the zone keeps its rectangle"}},
      {"all on one line", u" polygon=\"0,0 5,5 10,10\"", {}, {},
       {zone + "polygon \"0,0 5,5 10,10\": no area (all points on one line); the zone keeps "
               "its rectangle"}},
      {"a baseline of one point, the polygon still kept",
       u" polygon=\"0,0 4,0 4,2\" baseline=\"3,3\"",
       {{0, 0}, {4, 0}, {4, 2}},
       {},
       {zone + "baseline \"3,3\": 1 points, at least 2 needed; the zone keeps its rectangle"}},
      {"empty values", u" polygon=\"\" baseline=\"\"", {}, {},
       {zone + "polygon \"\": 0 points, at least 3 needed; the zone keeps its rectangle",
        zone + "baseline \"\": 0 points, at least 2 needed; the zone keeps its rectangle"}},
      {"the words inside contents do not match",
       u" contents=\"polygon=&quot;1,1 2,2 1,2&quot; a baseline\"", {}, {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> notices;
    const ZoneGeometry g = readZoneGeometry(head + c.attributes + u" >", 100, 80, &notices);
    EXPECT_EQ(g.polygon, c.polygon);
    EXPECT_EQ(g.baseline, c.baseline);
    EXPECT_EQ(notices, c.notices);
  }
}

// Formatting and parsing are inverses on the same three points. A coordinate that is too large
// makes the whole parse fail with nullopt, which a caller can tell apart from an empty list.
TEST(FormatPoints, WritesThePointsSyntaxBack) {
  EXPECT_EQ(formatZonePoints({{0, 1}, {22, 333}, {4444, 5}}), "0,1 22,333 4444,5");
  EXPECT_EQ(formatZonePoints({}), "");
  EXPECT_EQ(parseZonePoints("0,1 22,333 4444,5"), (PointList{{0, 1}, {22, 333}, {4444, 5}}));
  EXPECT_EQ(parseZonePoints("1000001,0"), std::nullopt);  // beyond any page
}

// An existing value is replaced where it stands, and a missing attribute is added just before the
// closing blank and bracket. The word polygon inside contents must not count as the attribute, or
// the text of the zone would be overwritten.
TEST(WriteZonePoints, ReplacesOrAddsByTheWholeNeedle) {
  const struct {
    std::u16string line;
    std::u16string expected;
  } kCases[] = {
      {u"<DL_ZONE col=\"1\" contents=\"a polygon b\" > </DL_ZONE>",
       u"<DL_ZONE col=\"1\" contents=\"a polygon b\" polygon=\"1,2 3,4 5,6\" > </DL_ZONE>"},
      {u"<DL_ZONE polygon=\"0,0 1,1 0,1\" contents=\"x\" >",
       u"<DL_ZONE polygon=\"1,2 3,4 5,6\" contents=\"x\" >"},
  };
  for (const auto& c : kCases) {
    // writeZonePoints edits its argument in place, and the table is const, so each case works on a
    // copy.
    std::u16string line = c.line;
    writeZonePoints(line, kPolygonExact, {{1, 2}, {3, 4}, {5, 6}});
    EXPECT_EQ(line, c.expected);
  }
}

TEST(CopyZoneGeometry, CarriesTheValuesAsTheyStandRefusedOnesToo) {
  std::u16string line = u"<DL_ZONE col=\"1\" contents=\"x\" > </DL_ZONE>";
  // The polygon has only two points, which readZoneGeometry would refuse, yet it is carried over
  // unchanged: copying does not validate. Both values land at the end of the target line, polygon
  // first, whatever surrounds them in the source.
  copyZoneGeometry(line, u"<Z polygon=\"5,5 9,9\" contents=\"x\" baseline=\"9,5 0,5\">");
  EXPECT_EQ(line, u"<DL_ZONE col=\"1\" contents=\"x\" polygon=\"5,5 9,9\" baseline=\"9,5 0,5\" > "
                  u"</DL_ZONE>");
  std::u16string plain = u"<DL_ZONE col=\"1\" > </DL_ZONE>";
  // A source without the attributes must leave the target untouched rather than gain empty ones,
  // since an empty value draws a notice when read.
  copyZoneGeometry(plain, u"<Z contents=\"a polygon b\">");
  EXPECT_EQ(plain, u"<DL_ZONE col=\"1\" > </DL_ZONE>");
}

// Width and height are plain differences of the extremes, with no pixel added: columns 2 to 9 give
// 7. Clipping happens before the subtraction, so columns 90 to 110 on a page 100 wide give 100 -
// 90 = 10.
TEST(PolygonBox, IsTheBoundingBoxClippedToThePage) {
  const struct {
    PointList points;
    ZoneRect box;
  } kCases[] = {
      {{{2, 3}, {9, 3}, {5, 8}}, {2, 3, 7, 5}},
      {{{90, 70}, {110, 70}, {110, 85}}, {90, 70, 10, 10}},  // clipped to 100 x 80
  };
  for (const auto& c : kCases) {
    const ZoneRect r = polygonBox(c.points, 100, 80);
    EXPECT_EQ(r.col, c.box.col);
    EXPECT_EQ(r.row, c.box.row);
    EXPECT_EQ(r.width, c.box.width);
    EXPECT_EQ(r.height, c.box.height);
  }
}

TEST(MaskOutsidePolygon, KeepsOnlyThePixelsWhoseCentresLieInside) {
  // A sloped band: its top edge falls from row 0 at the left to row 2 at column 8, its bottom
  // edge from row 3 to row 5. The rectangle is col=2 row=1, 6 x 5 pixels of ink; row 1 keeps
  // columns 2-5 (the top edge passes row 1.5 at column 6), row 4 keeps columns 6-7.
  const PointList band{{0, 0}, {8, 2}, {8, 5}, {0, 3}};
  const struct {
    int depth;
  } kCases[] = {{8}, {1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.depth);
    // The same shape runs at both depths because at 1 bit all six pixels of a row share one byte,
    // so masking has to clear single pixels within it.
    QORImage zone = c.depth == 8 ? imageFromRows({"######", "######", "######", "######",
                                                  "######"})
                                 : bitImageFromRows({"######", "######", "######", "######",
                                                     "######"});
    // The polygon is in page coordinates while the image starts at the rectangle's corner, so zone
    // pixel (0, 0) is tested at page point (2.5, 1.5). Pixels outside turn white and the image
    // keeps its size. The last row is page row 5: its centres at 5.5 lie below the band's lowest
    // point, row 5, so nothing is left.
    maskOutsidePolygon(zone, ZoneRect{2, 1, 6, 5}, band);
    EXPECT_EQ(rowsOf(zone),
              (std::vector<std::string>{"####..", "######", "######", "....##", "......"}));
  }
}

// Spans are half open: corners at columns 3 and 7 give x0 = 3 and x1 = 7, which is pixels 3 to 6.
// Rows follow the same rule, so corners at rows 1 and 3 fill rows 1 and 2 only. Each row of the
// rectangle has its own list, empty where the outline misses it.
TEST(PolygonRowSpans, RectanglePolygonHoldsExactlyTheRectangle) {
  const auto spans = polygonRowSpans({{3, 1}, {7, 1}, {7, 3}, {3, 3}}, ZoneRect{0, 0, 10, 4});
  // ASSERT rather than EXPECT, because the indexing below would run out of range if the count were
  // wrong.
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_TRUE(spans[0].empty());
  ASSERT_EQ(spans[1].size(), 1u);
  EXPECT_EQ(spans[1][0].x0, 3);
  EXPECT_EQ(spans[1][0].x1, 7);
  ASSERT_EQ(spans[2].size(), 1u);
  EXPECT_TRUE(spans[3].empty());
}

// Column 80 is halfway between (60, 46) and (100, 50), hence row 48 and slope 4 / 40 = 0.1. The
// slope keeps its sign although the points run right to left. Past the ends the row stays that of
// the nearest end point and the slope drops to 0.
TEST(BaselineRowAt, InterpolatesAndRunsFlatPastTheEnds) {
  const PointList baseline{{100, 50}, {60, 46}, {20, 50}};  // right to left
  const struct {
    double x, row, slope;
  } kCases[] = {
      {100, 50, 0.1}, {80, 48, 0.1}, {60, 46, 0.1},  // the first segment holds its ends
      {40, 48, -0.1}, {20, 50, -0.1},
      {0, 50, 0},     {130, 50, 0},  // flat past both ends
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.x);
    EXPECT_DOUBLE_EQ(baselineRowAt(baseline, c.x), c.row);
    EXPECT_DOUBLE_EQ(baselineSlopeAt(baseline, c.x), c.slope);
  }
}

TEST(CutSegment, RunsPerpendicularToTheBaselineFromEdgeToEdge) {
  const PointList box{{0, 0}, {100, 0}, {100, 20}, {0, 20}};
  const struct {
    const char* why;
    PointList baseline;
    int x;
    std::optional<CutSegment> segment;
  } kCases[] = {
      {"no baseline: vertical", {}, 30, CutSegment{{30, 0}, {30, 20}}},
      // Slope 0.1, row 10 at column 20: the perpendicular meets row 0 at 21 and row 20 at 19.
      {"sloped baseline", {{0, 8}, {100, 18}}, 20, CutSegment{{21, 0}, {19, 20}}},
      {"outside the outline", {}, 130, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const auto segment = cutSegment(box, c.baseline, c.x);
    // Presence is compared first, so that after the check below both optionals are known to hold a
    // value and can be dereferenced.
    ASSERT_EQ(segment.has_value(), c.segment.has_value());
    if (!segment) continue;
    EXPECT_EQ(segment->top, c.segment->top);
    EXPECT_EQ(segment->bottom, c.segment->bottom);
  }
}

// At column 50 the baseline is at row 13, so a perpendicular there meets row 0 at 51.3 and row 20
// at 49.3, matching the whole-number corners 51 and 49. The comparison also fixes the order of the
// corners, clockwise on screen from the top left. Cuts that miss the outline give an empty list,
// not an error.
TEST(ClipPolygonBetweenCuts, CutsPerpendicularToTheBaseline) {
  const PointList box{{0, 0}, {100, 0}, {100, 20}, {0, 20}};
  const struct {
    const char* why;
    PointList baseline;
    int x0, x1;
    PointList part;
  } kCases[] = {
      {"no baseline: vertical cuts", {}, 20, 50, {{20, 0}, {50, 0}, {50, 20}, {20, 20}}},
      // Slope 0.1 through (x, 10): the cut through column 20 runs from (21, 0) to (19, 20).
      {"sloped baseline", {{0, 8}, {100, 18}}, 20, 50,
       {{21, 0}, {51, 0}, {49, 20}, {19, 20}}},
      {"cuts outside the polygon", {}, 150, 200, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(clipPolygonBetweenCuts(box, c.baseline, c.x0, c.x1), c.part);
  }
}

}  // namespace
