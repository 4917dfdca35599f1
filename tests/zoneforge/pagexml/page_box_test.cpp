/*
 * Exercises the path from a points string to a box and back. Text is parsed into points, the
 * points are reduced to the box that encloses them, and boxes are clipped, joined and written out
 * as four corner points. A zone rectangle converts to a box and back with the same four numbers. A
 * box's width is its largest column minus its smallest, so a single point has width 0.
 */
#include "pagexml/page_box.h"

#include <gtest/gtest.h>

TEST(PageBox, ParsesPointListsAndRefusesOtherText) {
  const struct {
    const char* text;
    bool valid;
    PageBox box;
    const char* why;
  } kCases[] = {
      {"10,20 110,25 105,60 12,58", true, {10, 20, 100, 40}, ""},
      {" 5,5\n\t7,9 ", true, {5, 5, 2, 4}, "white space of any kind around pairs"},
      {"-3,2.75 4.5,+6", true, {-3, 2, 7, 4}, "signs; fractions cut off"},
      {"99999999999,0 0,0", true, {0, 0, 1000000000, 0}, "clamped to a billion"},
      {"", false, {}, "no pair"},
      {"1,2 3", false, {}, "a lone number"},
      {"1,2,3 4,5", false, {}, "three numbers"},
      {"1;2 3;4", false, {}, "wrong separator"},
      {"a,b", false, {}, "no digits"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const auto points = parsePoints(c.text);
    // ASSERT rather than EXPECT, because the next step dereferences the optional. A mismatch
    // therefore ends the whole test at that case.
    ASSERT_EQ(points.has_value(), c.valid) << c.why;
    if (c.valid) {
      EXPECT_EQ(boundingBox(*points), c.box) << c.why;
    }
  }
}

TEST(PageBox, ClipsToThePageAndWritesFourPoints) {
  // The left edge -5 moves to 0 and the right edge 45 to the last column, 29. The bottom edge 30
  // moves to the last row, 24, which leaves a height of 14.
  EXPECT_EQ(clipBox({-5, 10, 50, 20}, 30, 25), (PageBox{0, 10, 29, 14}));
  EXPECT_EQ(clipBox({40, 40, 5, 5}, 30, 25), (PageBox{29, 24, 0, 0}));  // wholly outside
  EXPECT_EQ(clipBox({-5, -5, 5, 5}, 0, 0), (PageBox{-5, -5, 5, 5}));   // page of size 0
  EXPECT_EQ(rectanglePoints({3, 4, 10, 20}), "3,4 13,4 13,24 3,24");
  EXPECT_EQ(unionBox({0, 10, 5, 5}, {20, 0, 5, 5}), (PageBox{0, 0, 25, 15}));
}

TEST(PageBox, FromAndToZoneRectKeepTheNumbers) {
  // The zone's right edge col + width is exclusive, the box's inclusive: the outline runs one
  // column and one row past the zone's last pixel.
  const struct {
    const char* why;
    ZoneRect rect;
    PageBox box;
    const char* outline;
  } kCases[] = {
      {"width and height 0: a zone without pixels, an outline on one point", {5, 7, 0, 0},
       {5, 7, 0, 0}, "5,7 5,7 5,7 5,7"},
      {"width and height 1: one pixel, an outline one pixel wider and taller", {5, 7, 1, 1},
       {5, 7, 1, 1}, "5,7 6,7 6,8 5,8"},
      {"width 1, height 0", {0, 0, 1, 0}, {0, 0, 1, 0}, "0,0 1,0 1,0 0,0"},
      {"a text line", {120, 340, 1800, 57}, {120, 340, 1800, 57},
       "120,340 1920,340 1920,397 120,397"},
      {"negative values pass unchanged", {-3, -4, -1, 2}, {-3, -4, -1, 2},
       "-3,-4 -4,-4 -4,-2 -3,-2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(toPageBox(c.rect), c.box);
    EXPECT_EQ(rectanglePoints(toPageBox(c.rect)), c.outline);
    // Converts the expected box, not the result of toPageBox, so that errors in the two directions
    // cannot cancel out.
    const ZoneRect back = toZoneRect(c.box);
    EXPECT_EQ(back.col, c.rect.col);
    EXPECT_EQ(back.row, c.rect.row);
    EXPECT_EQ(back.width, c.rect.width);
    EXPECT_EQ(back.height, c.rect.height);
  }
}
