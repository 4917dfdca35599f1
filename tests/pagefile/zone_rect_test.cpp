/*
 * Covers the plain rectangle of a zone: reading and writing its four numbers in a zone line,
 * testing it against a page, describing it and cutting it out of the image. Reading is lenient and
 * turns bad text into numbers, so impossible rectangles can reach the later steps. zoneInsidePage
 * and reachesPageEdge answer for such input without failing, while cutZoneImage throws.
 */
#include "pagefile/zone_rect.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "QORImage.h"
#include "image_fixtures.h"

namespace {

// Leading blanks and a sign are accepted and reading stops at the first non-digit, so "+12px"
// gives 12 and "x9" gives 0. Values too large for an int stick at its limits.
TEST(ReadZoneRect, ReadsLikeAtoi) {
  const struct {
    std::u16string line;
    int col, row, width, height;
  } kCases[] = {
      {u"<DL_ZONE col=\"5\" row=\"6\" width=\"7\" height=\"8\" >", 5, 6, 7, 8},
      {u"<DL_ZONE col=\"0100\" row=\" -3\" width=\"+12px\" height=\"x9\" >", 100, -3, 12, 0},
      {u"<DL_ZONE >", 0, 0, 0, 0},  // missing attributes read as 0
      {u"<DL_ZONE col=\"99999999999\" row=\"-99999999999\" >", INT_MAX, INT_MIN, 0, 0},
  };
  for (const auto& c : kCases) {
    // Narrowing character by character is enough for the trace because these lines are pure ASCII.
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    const ZoneRect r = readZoneRect(c.line);
    EXPECT_EQ(r.col, c.col);
    EXPECT_EQ(r.row, c.row);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
  }
}

// The far edge may touch the page's: column 3 plus width 1 equals 4 and passes. An empty rectangle
// at the origin counts as inside, a negative width does not.
TEST(ZoneInsidePage, AcceptsExactlyTheRectanglesOfThePage) {
  const QORImage page = colorImageFromRows({"....", "....", "...."});  // 4 x 3
  const struct {
    ZoneRect rect;
    bool inside;
  } kCases[] = {
      {{0, 0, 4, 3}, true},
      {{3, 2, 1, 1}, true},
      {{1, 0, 4, 3}, false},
      {{0, 1, 4, 3}, false},
      {{-1, 0, 1, 1}, false},
      {{0, -1, 1, 1}, false},
      {{2, 0, -1, 1}, false},
      {{0, 0, 0, 0}, true},
      {{INT_MAX, 0, INT_MAX, 1}, false},  // no overflow in the sum
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.rect.col << "," << c.rect.row << "," << c.rect.width
                                    << "," << c.rect.height);
    EXPECT_EQ(zoneInsidePage(page, c.rect), c.inside);
  }
  // Without a page image even the empty rectangle is refused, though a real page accepts it.
  EXPECT_FALSE(zoneInsidePage(QORImage(), ZoneRect{0, 0, 0, 0}));
}

TEST(ReachesPageEdge, LooksAtTheRightAndBottomEdgesOnly) {
  const QORImage page = colorImageFromRows({"....", "....", "...."});  // 4 x 3
  const struct {
    ZoneRect rect;
    bool reaches;
  } kCases[] = {
      {{0, 0, 3, 2}, false},  // ends one pixel before the last column and row
      {{0, 0, 4, 2}, true},   // right edge on the page's
      {{0, 0, 3, 3}, true},   // bottom edge on the page's
      {{-5, -5, 1, 1}, false},
      {{INT_MAX, 0, INT_MAX, 1}, true},  // no overflow in the sum
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.rect.col << "," << c.rect.row << "," << c.rect.width
                                    << "," << c.rect.height);
    EXPECT_EQ(reachesPageEdge(page, c.rect), c.reaches);
  }
  // The same arguments for which zoneInsidePage answers false give true here, so the two are not
  // opposites or substitutes.
  EXPECT_TRUE(reachesPageEdge(QORImage(), ZoneRect{0, 0, 0, 0}));
}

TEST(DescribeZone, NamesTheFourValues) {
  EXPECT_EQ(describeZone({-1, 0, 300, 2}), "zone col=-1 row=0 width=300 height=2");
}

TEST(CutZoneImage, CutsOrRefusesWithTheRectangleInTheMessage) {
  const QORImage page = colorImageFromRows({"#...", ".#..", "..#."});
  EXPECT_EQ(rowsOf(cutZoneImage(page, {1, 1, 2, 2})), (std::vector<std::string>{"#.", ".#"}));
  try {
    cutZoneImage(page, {2, 0, 3, 1});
    // FAIL records the failure and returns without throwing, so the handler below sees only what
    // cutZoneImage threw. The request fails because 2 + 3 exceeds the 4 columns.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "zone outside the page image: col=2 row=0 width=3 height=1, page 4 x 3");
  }
}

// The new values differ in length from the old ones ("7" becomes "300"), so the text behind each
// one shifts while the line is edited. Unlike writeZonePoints, a missing attribute is left out.
TEST(WriteZoneRect, ReplacesOnlyTheValuesPresent) {
  const struct {
    std::u16string line;
    std::u16string expected;
    const char* why;
  } kCases[] = {
      {u"<DL_ZONE col=\"5\" row=\"6\" width=\"7\" height=\"8\" offsets=\"1\" >",
       u"<DL_ZONE col=\"-1\" row=\"20\" width=\"300\" height=\"0\" offsets=\"1\" >",
       "every value replaced, the rest kept"},
      {u"<DL_ZONE row=\"6\" height=\"8\" >", u"<DL_ZONE row=\"20\" height=\"0\" >",
       "missing attributes are not added"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    std::u16string line = c.line;
    writeZoneRect(line, {-1, 20, 300, 0});
    EXPECT_EQ(line, c.expected);
  }
}

}  // namespace
