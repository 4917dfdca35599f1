#include "segmentation/refine.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "QORImage.h"

namespace {

// whitePage makes a binarized page (8-bit, all 255).
QORImage whitePage(int width, int height) { return QORImage(width, height, 8, true); }

// ink sets the pixels of a box to 0.
void ink(QORImage& page, int x, int y, int width, int height) {
  for (int j = y; j < y + height; ++j) {
    for (int i = x; i < x + width; ++i) page.qorSetPixel(i, j, 0);
  }
}

struct Box {
  int x, y, width, height;
};

void expectZone(const ZoneRect& zone, const Box& box) {
  EXPECT_EQ(zone.col, box.x);
  EXPECT_EQ(zone.row, box.y);
  EXPECT_EQ(zone.width, box.width);
  EXPECT_EQ(zone.height, box.height);
}

TEST(OverlapArea, IntersectsWithExclusiveRightAndBottomEdges) {
  const struct {
    ZoneRect a, b;
    int64_t area;
  } kCases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, 25},
      {{2, 2, 3, 3}, {0, 0, 10, 10}, 9},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, 0},  // sharing the edge column 10 only
      {{0, 0, 10, 10}, {0, 20, 10, 10}, 0},
      {{0, 0, 10, 10}, {-5, 3, 4, 4}, 0},
      {{0, 0, 2000000000, 2000000000}, {0, 0, 2000000000, 2000000000},
       int64_t{4000000000000000000}},  // no overflow
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.area);
    EXPECT_EQ(overlapArea(c.a, c.b), c.area);
    EXPECT_EQ(overlapArea(c.b, c.a), c.area);
  }
}

// inkedProfile is a profile of 30 columns with ink (count 3) on columns 10-19.
std::vector<int> inkedProfile() {
  std::vector<int> profile(30, 0);
  for (int i = 10; i < 20; ++i) profile[i] = 3;
  return profile;
}

TEST(SnapCutsToGaps, MovesCutsOffTheInkWithinTenColumnsAndTheirNeighbours) {
  const struct {
    const char* name;
    std::vector<int> profile;
    std::vector<int> cuts;
    std::vector<int> expected;
  } kCases[] = {
      {"on ink: first blank column from cut - 10", inkedProfile(), {15}, {5}},
      {"on ink, no blank column in reach", std::vector<int>(30, 1), {15}, {15}},
      // The cut at 8 sits in the blank run 0-10, which becomes 1; 15 cannot reach back past
      // its neighbour 8 and goes right to 20; 8 finds no blank column between 0 and 15.
      {"blank run filled, neighbour bounds", inkedProfile(), {8, 15}, {8, 20}},
      // Neighbours are the cuts as given, not the moved ones: 14 may not go left of 12.
      {"bounds are the original neighbours", inkedProfile(), {12, 14}, {2, 20}},
      {"blank column 10 away to the right", inkedProfile(), {19}, {9}},
      {"cut at N: unchanged", inkedProfile(), {15, 30}, {15, 30}},
      {"negative cut: unchanged", inkedProfile(), {-1, 15}, {-1, 15}},
      {"no cuts", inkedProfile(), {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<int> profile = c.profile;
    EXPECT_EQ(snapCutsToGaps(c.cuts, profile), c.expected);
  }
}

TEST(SnapCutsToGaps, FillsTheBlankRunOfACutWithItsInkedEnds) {
  std::vector<int> profile = {2, 0, 0, 0, 2, 0, 0};
  snapCutsToGaps({2}, profile);
  EXPECT_EQ(profile, (std::vector<int>{1, 1, 1, 1, 1, 0, 0}));
}

// The body of a text line at columns 42-57, rows 42-47 of a 100 x 100 page, in the zone
// (40, 40, 20, 10). A stick joined to the body reaches `reach` pixels beyond one zone edge.
TEST(RefineZone, GrowsByLettersStickingOutUpToFifteenPixels) {
  const struct {
    const char* name;
    Box stick;
    Box refined;
  } kCases[] = {
      {"top 15", {50, 25, 2, 20}, {41, 24, 18, 25}},
      {"top 16", {50, 24, 2, 21}, {41, 39, 18, 10}},
      {"left 15", {25, 44, 19, 2}, {24, 41, 35, 8}},
      {"left 16", {24, 44, 20, 2}, {39, 41, 20, 8}},
      {"right 15", {56, 44, 19, 2}, {41, 41, 35, 8}},
      {"right 16", {56, 44, 20, 2}, {41, 41, 20, 8}},
      {"bottom 15", {50, 46, 2, 19}, {41, 41, 18, 25}},
      {"bottom 16", {50, 46, 2, 20}, {41, 41, 18, 10}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    QORImage page = whitePage(100, 100);
    ink(page, 42, 42, 16, 6);
    ink(page, c.stick.x, c.stick.y, c.stick.width, c.stick.height);
    ZoneRect zone{40, 40, 20, 10};
    std::vector<int> cuts;
    ASSERT_TRUE(refineZone(zone, cuts, page));
    expectZone(zone, c.refined);
  }
}

// The same text-line body (columns 42-57, rows 42-47 of a 100 x 100 page), with other ink that
// must not change its refined rectangle, the ink box plus one pixel on every side.
TEST(RefineZone, FitsTheInkOfItsLineWithAOnePixelMargin) {
  const struct {
    const char* name;
    std::vector<Box> otherInk;
    Box zone;
  } kCases[] = {
      // Near the zone and within reach, but not overlapping it.
      {"component outside the zone", {{62, 42, 5, 5}}, {40, 40, 20, 10}},
      {"a refined zone is stable", {}, {41, 41, 18, 8}},
      // A speck in the zone's corner, apart from the body, is erased before measuring.
      {"speck inside the zone", {{59, 49, 1, 1}}, {40, 40, 20, 10}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    QORImage page = whitePage(100, 100);
    ink(page, 42, 42, 16, 6);
    for (const Box& b : c.otherInk) ink(page, b.x, b.y, b.width, b.height);
    ZoneRect zone{c.zone.x, c.zone.y, c.zone.width, c.zone.height};
    std::vector<int> cuts = {5, 12};
    ASSERT_TRUE(refineZone(zone, cuts, page));
    expectZone(zone, {41, 41, 18, 8});
  }
}

TEST(RefineZone, BlankZoneAtTheCornerStaysInsideThePage) {
  // The zone's own left and top edges of 0 start at 1, so the one-pixel margin lands on 0.
  QORImage page = whitePage(40, 30);
  ZoneRect zone{0, 0, 10, 5};
  std::vector<int> cuts = {3, 6};
  ASSERT_TRUE(refineZone(zone, cuts, page));
  expectZone(zone, {0, 0, 11, 6});
  EXPECT_EQ(cuts, (std::vector<int>{3, 6}));
}

TEST(RefineZone, GrowthToColumnZeroStartsAtColumnOne) {
  QORImage page = whitePage(40, 30);
  ink(page, 0, 6, 6, 3);
  ZoneRect zone{3, 5, 10, 5};
  std::vector<int> cuts;
  ASSERT_TRUE(refineZone(zone, cuts, page));
  // Grown from column 1 (not 0): ink box columns 1-5, rows 6-8, plus the margin.
  expectZone(zone, {0, 5, 7, 5});
}

TEST(RefineZone, CutsKeepTheirPageColumnsAndLeaveTheInk) {
  // Two PAWs at page columns 22-39 and 44-55, the gap between them at 40-43.
  QORImage page = whitePage(80, 40);
  ink(page, 22, 12, 18, 6);
  ink(page, 44, 12, 12, 6);
  ZoneRect zone{20, 10, 40, 10};
  std::vector<int> cuts = {15};
  ASSERT_TRUE(refineZone(zone, cuts, page));
  expectZone(zone, {21, 11, 36, 8});
  // The cut at page column 35 (on ink) becomes 14 relative to the new col 21 and moves to the
  // first blank column from 4 on: 19, page column 40.
  EXPECT_EQ(cuts, (std::vector<int>{19}));
}

TEST(RefineZone, LeavesAZoneFarBeyondThePage) {
  QORImage page = whitePage(40, 30);
  ZoneRect zone{200, 5, 10, 5};
  std::vector<int> cuts = {4};
  EXPECT_FALSE(refineZone(zone, cuts, page));
  expectZone(zone, {200, 5, 10, 5});
  EXPECT_EQ(cuts, (std::vector<int>{4}));
}

TEST(RefineZone, ExtremeRectanglesNeverLeadOutsideThePage) {
  const struct {
    const char* name;
    ZoneRect zone;
    bool throws;
  } kCases[] = {
      {"far right, huge width", {INT_MAX, 0, INT_MAX, 10}, false},
      {"far below", {0, INT_MAX - 5, 10, 10}, false},
      {"far left, reaching back", {INT_MIN, 5, INT_MAX, 5}, false},  // grown width negative
      {"width 0 at column 0", {0, 5, 0, 5}, false},
      {"past the right edge", {30, 5, 20, 5}, true},
      {"huge height, clamped by a component", {5, 5, 10, INT_MAX}, false},
      {"huge height, no component", {20, 5, 10, INT_MAX}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    QORImage page = whitePage(40, 30);
    ink(page, 10, 10, 5, 5);
    ZoneRect zone = c.zone;
    std::vector<int> cuts = {INT_MAX, -7};
    if (c.throws) {
      EXPECT_THROW(refineZone(zone, cuts, page), std::runtime_error);
    } else {
      refineZone(zone, cuts, page);
      // A zone left unchanged, or refined within the page.
      if (zone.col != c.zone.col || zone.height != c.zone.height) {
        EXPECT_GE(zone.col, 0);
        EXPECT_LE(int64_t{zone.col} + zone.width, 41);
        EXPECT_GE(zone.row, 0);
        EXPECT_LE(int64_t{zone.row} + zone.height, 31);
      }
    }
  }
}

TEST(RefineZoneLine, ReplacesOnlyThePresentValues) {
  QORImage page = whitePage(100, 100);
  ink(page, 42, 42, 16, 6);
  const struct {
    const char* name;
    std::u16string line;
    std::u16string expected;
  } kCases[] = {
      {"geometry and offsets",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"3\" col=\"40\" row=\"40\" width=\"20\" "
       u"height=\"10\" offsets=\"\" woffsets=\"0 \" status=\"DONE\" > </DL_ZONE>",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"3\" col=\"41\" row=\"41\" width=\"18\" "
       u"height=\"8\" offsets=\"\" woffsets=\"0 \" status=\"DONE\" > </DL_ZONE>"},
      {"no offsets attribute: none added",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" col=\"40\" row=\"40\" width=\"20\" "
       u"height=\"10\" > </DL_ZONE>",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" col=\"41\" row=\"41\" width=\"18\" "
       u"height=\"8\" > </DL_ZONE>"},
      {"missing zone untouched",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" col=\"40\" row=\"40\" width=\"20\" "
       u"height=\"10\" offsets=\"5\" status=\"MISSING\" > </DL_ZONE>",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" col=\"40\" row=\"40\" width=\"20\" "
       u"height=\"10\" offsets=\"5\" status=\"MISSING\" > </DL_ZONE>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refineZoneLine(c.line, page), c.expected);
  }
}

}  // namespace
