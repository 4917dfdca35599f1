// findInkGroups on small synthetic lines, one row per numbered rule of its header. Bodies are
// bars two rows tall, marks 2 x 2 dots; nearly every vertical ink run is 2 long, so the stroke
// is 2, a speck is below 3 pixels and a component is sizable from 5 rows or 10 pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORImage.h"
#include "image_fixtures.h"
#include "segmentation/ink_groups.h"

namespace {

// Group is what a row expects of one InkGroup: body columns, all columns, ink.
struct Group {
  // Columns count from 0 and both ends belong to the range: the bar drawn as ".######" covers 1 to
  // 6. The body range is that of the body component alone and does not grow when marks join.
  int bodyLeft;
  int bodyRight;
  // The full range spans the body and its marks. In the second case the dot at columns 9 and 10
  // stretches the right bar's 12 to 17 into 9 to 17, and column 11 lies inside although it is
  // blank.
  int left;
  int right;
  // Dark pixels of the body plus those of its marks: a 6 x 2 bar and a 2 x 2 dot give 12 + 4 = 16.
  // A dropped speck adds nothing, so in the speck case the right bar stays at 12.
  int64_t ink;
};

// Some rows come in pairs around a limit: the sloped stroke is a body at 5 of 10 rows but a mark
// at 4 of 9. A new row should keep its vertical runs mostly 2 long, because the speck and size
// limits depend on the stroke. The ink totals can be checked by hand: the tail adds 20 x 2 = 40
// pixels to the left bar's 8 x 3 = 24, giving 64.
TEST(InkGroups, BodiesAndMarksFollowTheNumberedRules) {
  const struct {
    const char* why;
    QORImage image;
    // The most frequent length of a vertical ink run, not weighted by pixels. In the tail case 20
    // columns give runs of 2 and 16 columns runs of 3, so 2 wins although the bars hold more ink
    // (48 against 40).
    int stroke;
    // Groups may share columns, so their ranges do not partition the line: the sloped stroke
    // covers 10 to 15 and is listed after a bar covering 12 to 17.
    std::vector<Group> groups;  // right to left
  } kCases[] = {
      {"rules 3 and 5: two bars on the band are bodies; each dot joins the bar it overlaps",
       imageFromRows({"....................",
                      "....................",
                      "...##..........##...",
                      "...##..........##...",
                      "....................",
                      "....................",
                      ".######.....######..",
                      ".######.....######..",
                      "....................",
                      "...................."}),
       2, {{12, 17, 12, 17, 16}, {1, 6, 1, 6, 16}}},
      {"rule 5: a dot over the gap joins the nearer bar, 2 columns away against 3",
       imageFromRows({"....................",
                      "....................",
                      ".........##.........",
                      ".........##.........",
                      "....................",
                      "....................",
                      ".######.....######..",
                      ".######.....######..",
                      "....................",
                      "...................."}),
       2, {{12, 17, 9, 17, 16}, {1, 6, 1, 6, 12}}},
      {"rule 2: the 2-pixel speck over the gap is dropped, the 3-pixel mark over the left bar "
       "is kept",
       imageFromRows({"..###....##.........",
                      "....................",
                      "....................",
                      "....................",
                      "....................",
                      "....................",
                      ".######.....######..",
                      ".######.....######..",
                      "....................",
                      "...................."}),
       2, {{12, 17, 12, 17, 12}, {1, 6, 1, 6, 15}}},
      {"rules 1 and 3: the tail's row holds the most ink (20), but the bars' three rows of 16 "
       "hold more in all: the band is theirs and the tail is a mark of the bar it overlaps "
       "most (8 columns against 7); runs of 2 outnumber runs of 3",
       imageFromRows({"......................",
                      "......................",
                      "......................",
                      "..########...########.",
                      "..########...########.",
                      "..########...########.",
                      "......................",
                      "......................",
                      "####################..",
                      "####################..",
                      "......................"}),
       2, {{13, 20, 13, 20, 24}, {2, 9, 0, 19, 64}}},
      {"rule 3: a sloped stroke off the band, 5 of the line's 10 rows tall, is a body",
       imageFromRows({"..............##....",
                      ".............##.....",
                      "............##......",
                      "...........##.......",
                      "..........##........",
                      "....................",
                      "....................",
                      "....................",
                      ".######.....######..",
                      ".######.....######.."}),
       2, {{12, 17, 12, 17, 12}, {10, 15, 10, 15, 10}, {1, 6, 1, 6, 12}}},
      {"rule 3: 4 of 9 rows tall is less than half: a mark of the bar it overlaps",
       imageFromRows({"....................",
                      ".............##.....",
                      "............##......",
                      "...........##.......",
                      "..........##........",
                      "....................",
                      "....................",
                      "....................",
                      ".######.....######..",
                      ".######.....######.."}),
       2, {{12, 17, 10, 17, 20}, {1, 6, 1, 6, 12}}},
      {"rule 4: a small piece on the band clear of both bars becomes a body (a lone hamza)",
       imageFromRows({"....................",
                      "...##..........##...",
                      "...##..........##...",
                      "....................",
                      "....................",
                      "....................",
                      ".######..##.######..",
                      ".######..##.######..",
                      "...................."}),
       2, {{12, 17, 12, 17, 16}, {9, 10, 9, 10, 4}, {1, 6, 1, 6, 16}}},
      {"rule 4: the tall piece off the band (10 pixels) becomes a body before its foot on the "
       "band (6 pixels), which then overlaps it and stays its mark",
       imageFromRows({"............##....",
                      "............##....",
                      "............##....",
                      "............##....",
                      "............##....",
                      "..................",
                      "..................",
                      ".######......###..",
                      ".######......###..",
                      "..................",
                      "...##.............",
                      "...##............."}),
       2, {{12, 13, 12, 15, 16}, {1, 6, 1, 6, 16}}},
      {"rule 5: the band holds only specks, so no piece is a body; the larger dot becomes one "
       "and the other joins it",
       imageFromRows({"#.#.#.#.#.#.#.#.....",
                      "#.#.#.#.#.#.#.#.....",
                      "....................",
                      "....................",
                      "...##...............",
                      "...##...............",
                      "....................",
                      "....................",
                      "..........###.......",
                      "..........###......."}),
       2, {{10, 12, 3, 12, 10}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // The zone is the whole image, so the expected columns can be read straight off the drawing.
    const LineInk line =
        findInkGroups(c.image, ZoneRect{0, 0, c.image.head.width, c.image.head.height});
    // The width is that of the zone with its blank margins, not of the inked part.
    EXPECT_EQ(line.width, c.image.head.width);
    EXPECT_EQ(line.stroke, c.stroke);
    // This check has to be fatal: the loop indexes line.groups by the expected count, so with
    // fewer groups found it would read past the end.
    ASSERT_EQ(line.groups.size(), c.groups.size());
    for (size_t g = 0; g < c.groups.size(); ++g) {
      SCOPED_TRACE("group " + std::to_string(g));
      const InkGroup& got = line.groups[g];
      const Group& want = c.groups[g];
      EXPECT_EQ(got.bodyLeft, want.bodyLeft);
      EXPECT_EQ(got.bodyRight, want.bodyRight);
      EXPECT_EQ(got.left, want.left);
      EXPECT_EQ(got.right, want.right);
      EXPECT_EQ(got.ink, want.ink);
      // One entry per column from left to right, blank ones included: a group spanning 9 to 17 has
      // nine.
      EXPECT_EQ(got.columns.size(), static_cast<size_t>(want.right - want.left + 1));
    }
  }
}

// A zone can have nothing to group because it holds no dark pixel or because one side is 0. Both
// cases give an ordinary LineInk without groups, not an exception.
TEST(InkGroups, ZonesWithoutInkOrPixelsGiveNoGroups) {
  // The zero-sized zones lie over an image that has ink, which shows that the rectangle decides
  // and not the page around it.
  const QORImage inked = imageFromRows({"##..", "##..", "...."});
  const struct {
    const char* why;
    QORImage image;
    ZoneRect rect;
    // Follows the rectangle even when there is no row to read: height 0 still reports 4.
    int width;
    int stroke;
  } kCases[] = {
      {"rule 6: no ink", imageFromRows({"....", "....", "...."}), {0, 0, 4, 3}, 4, 0},
      {"rule 6: width 0 over ink", inked, {0, 0, 0, 3}, 0, 0},
      {"rule 6: height 0 over ink", inked, {0, 0, 4, 0}, 4, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const LineInk line = findInkGroups(c.image, c.rect);
    EXPECT_EQ(line.width, c.width);
    EXPECT_EQ(line.stroke, c.stroke);
    EXPECT_TRUE(line.groups.empty());
    // The profile keeps one zero per zone column, so only a width of 0 leaves it empty here.
    EXPECT_EQ(line.profile, std::vector<int>(static_cast<size_t>(c.width), 0));
  }
}

}  // namespace
