#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QORShape.h"
#include "image_fixtures.h"

using Rows = std::vector<std::string>;

namespace {

// drawn draws `shape` in black on a white 24-bit image of w x h and returns its rows.
Rows drawn(QORShape& shape, int w, int h) {
  QORImage canvas(w, h, 24, true);
  shape.qorSetColor(0, 0, 0);
  shape.qorDraw(canvas);
  return rowsOf(canvas);
}

}  // namespace

TEST(QORLineShape, StepsAlongTheMajorAxisWithoutTheEndPoint) {
  const struct {
    const char* name;
    QORPoint start, end;
    Rows expected;
  } kCases[] = {
      {"horizontal", {0, 0}, {3, 0}, {"###.", "....", "....", "...."}},
      {"point", {1, 1}, {1, 1}, {"....", "....", "....", "...."}},
      {"leftward", {3, 1}, {0, 1}, {"....", ".###", "....", "...."}},
      {"diagonal", {0, 0}, {3, 3}, {"#...", ".#..", "..#.", "...."}},
      {"upward", {1, 3}, {1, 0}, {"....", ".#..", ".#..", ".#.."}},
      // dx = 3, dy = 1: e starts at -1, so y moves once the error reaches 0.
      {"shallow", {0, 0}, {3, 1}, {"##..", "..#.", "....", "...."}},
      // dy = 3, dx = 1: steep; x moves after the second pixel is plotted.
      {"steep", {0, 0}, {1, 3}, {"#...", "#...", ".#..", "...."}},
      // Partly outside: only the pixels inside are drawn, nothing fails.
      {"clipped", {-2, 2}, {6, 2}, {"....", "....", "####", "...."}},
      // dx = 8, dy = 3 from outside: the steps at x = -3, -2, -1 move y once before x = 0.
      {"entering from the left", {-3, 0}, {5, 3}, {"....", "#...", ".###", "...."}},
      // dy = -8, dx = -3 from below: steep; x moves left after the pixels at y = 5, 3 and 0.
      {"entering from below", {4, 6}, {1, -2}, {"..#.", "..#.", "..#.", "...#"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    QORLineShape line(c.start, c.end);
    EXPECT_EQ(drawn(line, 4, 4), c.expected);
  }
}

TEST(QORRectShape, DrawsFourSidesEachWithoutItsEndPoint) {
  const struct {
    const char* name;
    QORRectShape box;
    Rows expected;
  } kCases[] = {
      {"1x1 draws nothing", {1, 1, 1, 1}, {"....", "....", "....", "...."}},
      {"2x2", {1, 1, 2, 2}, {"....", ".##.", ".##.", "...."}},
      {"3x3", {0, 0, 3, 3}, {"###.", "#.#.", "###.", "...."}},
      {"partly outside", {2, 2, 5, 5}, {"....", "....", "..##", "..#."}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    QORRectShape box = c.box;
    EXPECT_EQ(drawn(box, 4, 4), c.expected);
  }
}

TEST(QORShape, ExtremeCoordinatesDrawOnlyWhatIsInside) {
  const int32_t kMax = INT32_MAX;
  const int32_t kMin = INT32_MIN;
  const struct {
    const char* name;
    QORPoint start, end;
    Rows expected;
  } kLines[] = {
      {"whole int range", {kMin, 1}, {kMax, 1}, {"....", "####", "....", "...."}},
      {"whole int range upward", {2, kMax}, {2, kMin}, {"..#.", "..#.", "..#.", "..#."}},
  };
  for (const auto& c : kLines) {
    SCOPED_TRACE(c.name);
    QORLineShape line(c.start, c.end);
    EXPECT_EQ(drawn(line, 4, 4), c.expected);
  }
  const struct {
    const char* name;
    QORRectShape box;
    Rows expected;
  } kBoxes[] = {
      // The right column x + width - 1 lies beyond the int range.
      {"right side beyond int", {kMax, 0, 10, 10}, {"....", "....", "....", "...."}},
      {"bottom beyond int", {1, kMax - 1, 2, 5}, {"....", "....", "....", "...."}},
      // Sides two billion pixels long crossing the canvas on rows 1 and 2.
      {"long sides", {-1000000000, 1, 2000000000, 2}, {"....", "####", "####", "...."}},
      {"corner at the lowest int", {kMin, kMin, kMax, kMax}, {"....", "....", "....", "...."}},
  };
  for (const auto& c : kBoxes) {
    SCOPED_TRACE(c.name);
    QORRectShape box = c.box;
    EXPECT_EQ(drawn(box, 4, 4), c.expected);
  }
}

TEST(QORShape, DefaultsCopiesAndGrayTargets) {
  QORRectShape box(1, 2, 3, 4);
  EXPECT_EQ(box.color[0], 255);
  EXPECT_EQ(box.color[1], 0);
  EXPECT_EQ(box.color[2], 0);
  EXPECT_EQ(box.thickness, 1);
  box.qorSetColor(1, 2, 3);
  box.style = 9;
  const QORRectShape copy = box;
  EXPECT_EQ(copy.color[2], 3);
  EXPECT_EQ(copy.style, 9);
  EXPECT_EQ(copy.height, 4);

  QORImage gray = imageFromRows({"...", "...", "..."});
  QORRectShape(0, 0, 3, 3).qorDraw(gray);
  EXPECT_EQ(rowsOf(gray), (Rows{"...", "...", "..."}));

  QORImage colour(2, 1, 24, true);
  QORLineShape(QORPoint(0, 0), QORPoint(2, 0)).qorDraw(colour);  // red by default
  const uint8_t expected[] = {255, 0, 0, 255, 0, 0};
  EXPECT_TRUE(std::equal(expected, expected + 6, colour.data.get()));
}
