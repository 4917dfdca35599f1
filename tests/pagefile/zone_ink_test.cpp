#include "pagefile/zone_ink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORImage.h"
#include "image_fixtures.h"

namespace {

TEST(ZoneInkPage, MasksOneZoneAtATimeAndLeavesPlainZonesOnThePage) {
  const QORImage page = bitImageFromRows({"########", "########", "########", "########"});
  ZoneInkPage ink(page);
  const ZoneGeometry triangle{{{0, 0}, {4, 0}, {0, 4}}, {}};
  const ZoneGeometry plain{};
  const ZoneGeometry band{{{4, 1}, {8, 1}, {8, 3}, {4, 3}}, {}};

  const QORImage& first = ink.pageFor(triangle, ZoneRect{0, 0, 4, 4});
  EXPECT_NE(&first, &page);
  // Pixel centres below the edge x + y = 4 hold x + y < 3.
  EXPECT_EQ(rowsOf(first), (std::vector<std::string>{"###.####", "##..####", "#...####",
                                                     "....####"}));
  EXPECT_EQ(&ink.pageFor(plain, ZoneRect{0, 0, 4, 4}), &page);  // the old path
  const QORImage& second = ink.pageFor(band, ZoneRect{4, 0, 4, 4});
  // The triangle's rectangle is whole again; the band keeps rows 1 and 2 of its rectangle.
  EXPECT_EQ(rowsOf(second), (std::vector<std::string>{"####....", "########", "########",
                                                      "####...."}));
  EXPECT_EQ(rowsOf(page), (std::vector<std::string>{"########", "########", "########",
                                                    "########"}));
}

TEST(StraightenZone, LevelsAStrokeThatFollowsTheBaseline) {
  // A diagonal stroke, one pixel per column, with its baseline along it: straightened, every
  // pixel lands on one row.
  const std::vector<std::string> rows = {"#.......", ".#......", "..#.....", "...#....",
                                         "....#...", ".....#..", "......#.", ".......#"};
  const struct {
    int depth;
  } kCases[] = {{8}, {1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.depth);
    const QORImage page = c.depth == 8 ? imageFromRows(rows) : bitImageFromRows({
        rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7]});
    const ZoneGeometry g{{{0, 0}, {8, 0}, {8, 8}, {0, 8}}, {{8, 8}, {0, 0}}};
    const auto strip = straightenZone(page, ZoneRect{0, 0, 8, 8}, g);
    ASSERT_TRUE(strip.has_value());
    // The baseline's row at each column centre less 4.5, its row at the middle column 4.
    EXPECT_EQ(strip->shift, (std::vector<int>{-4, -3, -2, -1, 0, 1, 2, 3}));
    EXPECT_EQ(strip->top, -3);  // row 0 of column 7 moves up by 3
    EXPECT_EQ(strip->left, 0);
    ASSERT_EQ(strip->image.head.width, 8);
    ASSERT_EQ(strip->image.head.height, 15);  // down to row 7 of column 0, moved down by 4
    const std::vector<std::string> out = rowsOf(strip->image);
    for (int y = 0; y < 15; ++y) {
      SCOPED_TRACE(y);
      EXPECT_EQ(out[static_cast<size_t>(y)], y == 7 ? "########" : "........");
    }
  }
}

TEST(StraightenZone, CopiesRowsOfAOneBitPageAtAnyColumn) {
  // A level baseline moves nothing: the strip of a 1-bit zone that starts mid-byte holds the
  // zone's pixels after `left` blank columns, whatever their place in the byte.
  const QORImage page = bitImageFromRows({"..#.##.#.###..#.#.", "#.##..##.#...###.."});
  const struct {
    int col, width, left;
    std::vector<std::string> rows;
  } kCases[] = {
      {3, 12, 3, {"....##.#.###..#", "...#..##.#...##"}},
      {8, 9, 0, {".###..#.#", ".#...###."}},
      {1, 3, 1, {"..#.", "..##"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.col);
    const ZoneGeometry g{{{c.col, 0}, {c.col + c.width, 0}, {c.col + c.width, 2}, {c.col, 2}},
                         {{0, 1}, {18, 1}}};
    const auto strip = straightenZone(page, ZoneRect{c.col, 0, c.width, 2}, g);
    ASSERT_TRUE(strip.has_value());
    EXPECT_EQ(strip->left, c.left);
    EXPECT_EQ(rowsOf(strip->image), c.rows);
  }
}

}  // namespace
