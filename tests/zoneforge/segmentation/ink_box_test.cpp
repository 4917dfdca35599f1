/*
 * Checks how inkBoundingBox, grayZoneImage and eraseSpecks treat dark pixels, on tiny images drawn
 * as strings where '#' is ink and '.' is white. Boxes are compared number by number through
 * expectBox, while crops and erased images go back through rowsOf so that the result can be
 * compared with a drawing. eraseSpecks works in place on its argument; the other two return their
 * result. No image is shared between tests.
 */
#include "segmentation/ink_box.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "QORImage.h"
#include "image_fixtures.h"

namespace {

// The checks are non-fatal, so one run shows all four numbers. A failure is reported at these
// lines, hence the SCOPED_TRACE in the table-driven caller.
void expectBox(const QORRectShape& box, int x, int y, int width, int height) {
  EXPECT_EQ(box.x, x);
  EXPECT_EQ(box.y, y);
  EXPECT_EQ(box.width, width);
  EXPECT_EQ(box.height, height);
}

// The box runs from the first to the last column, and row, that holds more than the smallest
// count. The stroke case has column counts 3, 0, 1, 0 and row counts 1, 2, 1: columns 0 to 2 stay,
// with the blank one between them, but only row 1.
TEST(InkBoundingBox, MeasuresAgainstTheLeastInkedColumnAndRow) {
  const struct {
    const char* name;
    QORImage image;
    int x, y, width, height;
  } kCases[] = {
      {"ink in the middle third",
       imageFromRows({".........", ".........", ".........", "...###...", "...#.#...",
                      "...###...", ".........", ".........", "........."}),
       3, 3, 3, 3},
      {"no ink: the whole image", imageFromRows({"....", "....", "...."}), 0, 0, 4, 3},
      // Every column holds one pixel of the rule: the columns with only that count are empty.
      {"rule across the full width",
       imageFromRows({"......", "..##..", "######", "......"}), 2, 1, 2, 2},
      // Every row holds one pixel of the stroke.
      {"stroke down the full height", imageFromRows({"#...", "#.#.", "#..."}), 0, 1, 3, 1},
      // The same count in every column: no column differs, so the whole image.
      {"two rules, every column alike", imageFromRows({"####", "....", "####"}), 0, 0, 4, 3},
      {"single dark pixel in a corner", imageFromRows({"...", "...", "..#"}), 2, 2, 1, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expectBox(inkBoundingBox(c.image), c.x, c.y, c.width, c.height);
  }
}

TEST(InkBoundingBox, DarkMeansBelow128) {
  QORImage image = imageFromRows({"...", "..."});
  image.qorSetPixel(1, 1, 127);
  expectBox(inkBoundingBox(image), 1, 1, 1, 1);
  image.qorSetPixel(1, 1, 128);
  expectBox(inkBoundingBox(image), 0, 0, 3, 2);
}

// With height 0 the width comes back as 0 too, unlike a blank image that has pixels, which gives
// its full size.
TEST(InkBoundingBox, EmptyImageGivesAnEmptyBox) {
  expectBox(inkBoundingBox(QORImage()), 0, 0, 0, 0);
  expectBox(inkBoundingBox(QORImage(5, 0, 8)), 0, 0, 0, 0);
}

TEST(InkBoundingBox, LeavesTheImageUnchanged) {
  const QORImage image = imageFromRows({"#..", ".#.", "..."});
  inkBoundingBox(image);
  EXPECT_EQ(rowsOf(image), (std::vector<std::string>{"#..", ".#.", "..."}));
}

TEST(GrayZoneImage, CropsEveryDepthToTheSameGrey) {
  const std::vector<std::string> expected = {"#.", ".#"};
  const struct {
    const char* name;
    QORImage page;
  } kCases[] = {
      {"1-bit", bitImageFromRows({"....", ".#..", "..#.", "...."})},
      {"8-bit", imageFromRows({"....", ".#..", "..#.", "...."})},
      {"24-bit", colorImageFromRows({"....", ".#..", "..#.", "...."})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const QORImage zone = grayZoneImage(c.page, {1, 1, 2, 2});
    EXPECT_EQ(zone.head.bitsPerPixel, 8);
    EXPECT_EQ(rowsOf(zone), expected);
  }
}

TEST(GrayZoneImage, WeightsColourAndRefusesZonesOffThePage) {
  QORImage page = colorImageFromRows({"..", ".."});
  page.qorSetColorPixel(1, 0, 255, 0, 0);  // red: 299 * 255 / 1000 = 76
  const QORImage zone = grayZoneImage(page, {1, 0, 1, 1});
  EXPECT_EQ(zone.qorGetPixelValue(0, 0), 76);
  // A zone of width 0 is accepted and keeps its height. The zone after it is refused because 1 + 2
  // passes the page width of 2.
  const QORImage empty = grayZoneImage(page, {1, 0, 0, 2});
  EXPECT_FALSE(empty.qorHasImageData());
  EXPECT_EQ(empty.head.height, 2);
  EXPECT_THROW(grayZoneImage(page, {1, 0, 2, 1}), std::runtime_error);
}

// Extent decides, not pixel count: the 9-pixel dot goes while the 4-pixel dashes stay, since one
// side over 3 keeps a component.
TEST(EraseSpecks, WhitensComponentsOfAtMostThreeByThree) {
  QORImage image = imageFromRows({
      "###.....#...",
      "###.....#...",
      "###.....#...",
      "............",
      "####....#...",
      "........#...",
      "........#...",
      "........#..#",
  });
  eraseSpecks(image);
  // The 3 x 3 dot, the 1 x 3 dash and the single pixel go; the 4 x 1 and 1 x 4 dashes stay.
  EXPECT_EQ(rowsOf(image), (std::vector<std::string>{
                               "............",
                               "............",
                               "............",
                               "............",
                               "####....#...",
                               "........#...",
                               "........#...",
                               "........#...",
                           }));
}

// If only side neighbours were joined, these would be four single pixels and all would go.
TEST(EraseSpecks, DiagonalPixelsFormOneComponent) {
  // Four pixels touching at corners make one component 4 wide and 4 tall: it stays.
  QORImage image = imageFromRows({"#...", ".#..", "..#.", "...#"});
  eraseSpecks(image);
  EXPECT_EQ(rowsOf(image), (std::vector<std::string>{"#...", ".#..", "..#.", "...#"}));
}

// One pixel of 200, neither black nor white, makes the whole call leave the image alone; the lone
// dark pixel in the corner would otherwise go as a speck.
TEST(EraseSpecks, LeavesAnImageThatIsNotBinary) {
  QORImage image = imageFromRows({"#....", ".....", "....."});
  image.qorSetPixel(4, 2, 200);
  eraseSpecks(image);
  EXPECT_EQ(rowsOf(image), (std::vector<std::string>{"#....", ".....", "....?"}));
}

}  // namespace
