/*
 * Checks how black ink is split into 8-connected components: which pixels belong together, how
 * components and their runs are ordered, and how a list is narrowed and painted. Pages drawn as
 * rows of '#' and '.', or filled from raw values, go through qorComputeComponents, which fills
 * components and selection; the filters then cut selection down, and qorComponentImage paints what
 * it still holds. Expected results come from hand-written tables or from the flood fill below. The
 * visitor functions for 1-bit and thresholded pages are compared with the stored lists of
 * qorComputeComponents, so a fault there can surface in those tests too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "QORException.h"
#include "QORGlobalBinarization.h"
#include "QORImageConverter.h"
#include "QORLWConnectedComponents.h"
#include "image_fixtures.h"

namespace {

// All four edges are inclusive, unlike Span::end: a single pixel in row 0, column 4 has box {0, 0,
// 4, 4} and run {0, 4, 5}.
struct Box {
  int top, bottom, left, right;
  bool operator==(const Box&) const = default;
  auto operator<=>(const Box&) const = default;
};

// The end column is exclusive, so end - start is the run's length, and a run that touches the
// right border ends at the image width.
struct Span {
  int row, start, end;
  bool operator==(const Span&) const = default;
};

Box boxOf(const QORLWComponent& c) { return {c.top, c.bottom, c.left, c.right}; }

std::vector<Box> boxesOf(const std::vector<QORLWComponent>& components) {
  std::vector<Box> boxes;
  for (const QORLWComponent& c : components) boxes.push_back(boxOf(c));
  return boxes;
}

std::vector<Span> runsOf(const QORLWComponent& c) {
  std::vector<Span> runs;
  for (const QORDataruns& r : c.runs) runs.push_back({r.row, r.start, r.end});
  return runs;
}

// Boxes are compared as text so that a failed check prints the coordinates; GoogleTest prints a
// struct without a stream operator as raw bytes.
std::string describe(const std::vector<Box>& boxes) {
  std::string text;
  for (const Box& b : boxes) {
    text += "[" + std::to_string(b.top) + "," + std::to_string(b.bottom) + "," +
            std::to_string(b.left) + "," + std::to_string(b.right) + "]";
  }
  return text;
}

// The list order and the run order of shapes where they show; boxes are top, bottom, left,
// right, and runs are listed most recent first.
TEST(ConnectedComponents, ListAndRunOrderOnShapes) {
  const struct {
    const char* name;
    // The list refers to an array of strings that lives as long as kCases, since the braces
    // initialise it in place; copying a case elsewhere would not copy the strings.
    std::initializer_list<std::string> rows;
    std::vector<Box> boxes;
    // runs[i] belongs to boxes[i]. In the U, the bar's run {2, 0, 5} stands at the head, then the
    // left arm from row 1 up to row 0, then the right arm's {1, 4, 5} and {0, 4, 5}.
    std::vector<std::vector<Span>> runs;
  } kCases[] = {
      {"blob ending first comes first, though it starts to the right",
       {"#...#", "#....", "#...."},
       {{0, 0, 4, 4}, {0, 2, 0, 0}},
       {{{0, 4, 5}}, {{2, 0, 1}, {1, 0, 1}, {0, 0, 1}}}},
      {"blobs ending on the same row come left to right there, not in creation order",
       {"....##", "#...##", "##..#.", "......"},
       {{1, 2, 0, 1}, {0, 2, 4, 5}},
       {{{2, 0, 2}, {1, 0, 1}}, {{2, 4, 5}, {1, 4, 6}, {0, 4, 6}}}},
      {"U whose arms merge: the right arm's runs follow the left arm's",
       {"#...#", "#...#", "#####"},
       {{0, 2, 0, 4}},
       {{{2, 0, 5}, {1, 0, 1}, {0, 0, 1}, {1, 4, 5}, {0, 4, 5}}}},
      {"merge into the component made later: it keeps its label, the older runs follow",
       {"....#", ".#..#", "..##."},
       {{0, 2, 1, 4}},
       {{{2, 2, 4}, {1, 1, 2}, {1, 4, 5}, {0, 4, 5}}}},
      {"two legs under one bar: the right leg is found last, so it heads the list",
       {"#####", "#...#"},
       {{0, 1, 0, 4}},
       {{{1, 4, 5}, {1, 0, 1}, {0, 0, 5}}}},
      {"a component with two runs in its last row comes once, at its leftmost run",
       {"......#", "#####.#", "#...#.#", "#.#.#.#", "......."},
       {{1, 3, 0, 4}, {3, 3, 2, 2}, {0, 3, 6, 6}},
       {{{3, 4, 5}, {3, 0, 1}, {2, 4, 5}, {2, 0, 1}, {1, 0, 5}},
        {{3, 2, 3}},
        {{3, 6, 7}, {2, 6, 7}, {1, 6, 7}, {0, 6, 7}}}},
      {"corner contact joins", {"#.", ".#"}, {{0, 1, 0, 1}}, {{{1, 1, 2}, {0, 0, 1}}}},
      {"anti-diagonal corner contact joins",
       {".#", "#."},
       {{0, 1, 0, 1}},
       {{{1, 0, 1}, {0, 1, 2}}}},
      {"a one-column gap separates",
       {"#.#"},
       {{0, 0, 0, 0}, {0, 0, 2, 2}},
       {{{0, 0, 1}}, {{0, 2, 3}}}},
      {"runs touching the right border end at the width",
       {"..###", "....#"},
       {{0, 1, 2, 4}},
       {{{1, 4, 5}, {0, 2, 5}}}},
      {"runs across byte boundaries and a width that is a multiple of eight",
       {"......####......", ".##############."},
       {{0, 1, 1, 14}},
       {{{1, 1, 15}, {0, 6, 10}}}},
      {"ink in the last pixel of a sixteen-pixel row",
       {"...............#"},
       {{0, 0, 15, 15}},
       {{{0, 15, 16}}}},
      {"a width of nine: the ninth pixel is the next byte's first",
       {"#.......#", "........#"},
       {{0, 0, 0, 0}, {0, 1, 8, 8}},
       {{{0, 0, 1}}, {{1, 8, 9}, {0, 8, 9}}}},
      {"every pixel ink", {"###", "###"}, {{0, 1, 0, 2}}, {{{1, 0, 3}, {0, 0, 3}}}},
      {"alternating runs in one byte",
       {"#.#.#.#."},
       {{0, 0, 0, 0}, {0, 0, 2, 2}, {0, 0, 4, 4}, {0, 0, 6, 6}},
       {{{0, 0, 1}}, {{0, 2, 3}}, {{0, 4, 5}}, {{0, 6, 7}}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    QORLWConnectedComponents cc;
    ASSERT_TRUE(cc.qorComputeComponents(imageFromRows(c.rows)));
    EXPECT_EQ(describe(boxesOf(cc.components)), describe(c.boxes));
    // Must stop here on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(cc.components.size(), c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
      EXPECT_EQ(runsOf(cc.components[i]), c.runs[i]) << "component " << i;
    }
    // A fresh labelling selects everything: selection must hold 0, 1, 2 and so on in list order.
    std::vector<int> all(cc.components.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    EXPECT_EQ(cc.selection, all);
  }
}

// Independent labelling by an 8-connected flood fill over pixels.
struct FloodComponent {
  Box box;
  std::vector<std::pair<int, int>> pixels;  // (row, column), sorted
  int lastRowLeft;                          // leftmost column in the bottom row
};

// Seeds a component at the next unseen ink pixel in reading order and spreads from it with an
// explicit stack, so large areas do not deepen the call stack. There must be at least one row, and
// rows of equal length, because rows[0] sets the width. The result is in seed order, not the
// labeller's order, so the caller sorts it.
std::vector<FloodComponent> floodFill(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(rows[0].size());
  std::vector<int> seen(static_cast<size_t>(w * h), 0);
  std::vector<FloodComponent> out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (rows[y][x] != '#' || seen[y * w + x]) continue;
      FloodComponent comp{{y, y, x, x}, {}, 0};
      std::vector<std::pair<int, int>> stack{{y, x}};
      // Marking on push rather than on pop keeps a pixel from entering the stack twice through two
      // neighbours, which would list it twice in pixels.
      seen[y * w + x] = 1;
      while (!stack.empty()) {
        auto [py, px] = stack.back();
        stack.pop_back();
        comp.pixels.push_back({py, px});
        comp.box = {std::min(comp.box.top, py), std::max(comp.box.bottom, py),
                    std::min(comp.box.left, px), std::max(comp.box.right, px)};
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int ny = py + dy;
            const int nx = px + dx;
            if (ny < 0 || ny >= h || nx < 0 || nx >= w) continue;
            if (rows[ny][nx] != '#' || seen[ny * w + nx]) continue;
            seen[ny * w + nx] = 1;
            stack.push_back({ny, nx});
          }
        }
      }
      std::sort(comp.pixels.begin(), comp.pixels.end());
      // The bottom row is known only once the fill is done, hence this second pass. w is one past
      // the last column, so the first pixel found on that row replaces it.
      comp.lastRowLeft = w;
      for (auto [py, px] : comp.pixels) {
        if (py == comp.box.bottom) comp.lastRowLeft = std::min(comp.lastRowLeft, px);
      }
      out.push_back(comp);
    }
  }
  return out;
}

// Writes 0 for ink and 255 for background, byte after byte with no step between rows, so it relies
// on 8-bit rows without padding.
QORImage imageOf(const std::vector<std::string>& rows) {
  QORImage image(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), 8,
                 true);
  uint8_t* p = image.qorGetImageData();
  for (const std::string& row : rows) {
    for (char ch : row) *p++ = ch == '#' ? 0 : 255;
  }
  return image;
}

// On random images the components have the flood fill's pixels and boxes, and come in the
// order of completion: by bottom row, then by the leftmost ink of that row.
TEST(ConnectedComponents, MatchesFloodFillOnRandomImages) {
  // The fixed seed repeats the same images from run to run with one standard library; the standard
  // does not fix the distribution's mapping, so another library may draw different ones.
  std::mt19937 random(12345);
  // Widths fall on and beside 8, 16 and 64 pixels, with single rows and columns too; 15 sizes by 6
  // rounds make 90 images.
  const struct {
    int width, height, inkPercent;
  } kSizes[] = {
      {1, 1, 50}, {1, 40, 50}, {40, 1, 50}, {7, 9, 45}, {8, 8, 50},   {9, 13, 40},
      {16, 16, 55}, {17, 20, 35}, {63, 30, 50}, {64, 33, 60}, {65, 41, 30}, {130, 70, 45},
      {200, 50, 10}, {33, 33, 75}, {50, 50, 90},
  };
  for (const auto& size : kSizes) {
    for (int round = 0; round < 6; ++round) {
      std::vector<std::string> rows(static_cast<size_t>(size.height),
                                    std::string(static_cast<size_t>(size.width), '.'));
      std::uniform_int_distribution<int> percent(0, 99);
      for (std::string& row : rows) {
        for (char& ch : row) ch = percent(random) < size.inkPercent ? '#' : '.';
      }
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " round " +
                   std::to_string(round));
      std::vector<FloodComponent> expected = floodFill(rows);
      // No two components tie: a pixel of the bottom row belongs to one component, so bottom and
      // lastRowLeft cannot both be equal, and the result is fixed even though std::sort is not
      // stable.
      std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return std::tie(a.box.bottom, a.lastRowLeft) < std::tie(b.box.bottom, b.lastRowLeft);
      });

      QORLWConnectedComponents cc;
      ASSERT_TRUE(cc.qorComputeComponents(imageOf(rows)));
      ASSERT_EQ(cc.components.size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        const QORLWComponent& got = cc.components[i];
        ASSERT_EQ(boxOf(got), expected[i].box) << "component " << i;
        std::vector<std::pair<int, int>> pixels;
        for (const QORDataruns& r : got.runs) {
          // An empty run adds no pixels, so the pixel comparison below would miss it.
          ASSERT_LT(r.start, r.end);
          for (int x = r.start; x < r.end; ++x) pixels.push_back({r.row, x});
        }
        // Duplicates stay in the list, so two overlapping runs of one component make the
        // comparison fail.
        std::sort(pixels.begin(), pixels.end());
        ASSERT_EQ(pixels, expected[i].pixels) << "component " << i;
        // The head of the list is a run of the bottom row.
        EXPECT_EQ(got.runs.front().row, got.bottom);
      }
    }
  }
}

// A refusal returns false and leaves the results already in the object as they were. The causes
// covered are a missing buffer, the wrong depth, other pixel values and the binaryState mark.
TEST(ConnectedComponents, RefusesImagesItCannotLabel) {
  QORImage gray = imageFromRows({"#.", ".."});
  gray.qorGetImageData()[3] = 254;  // one pixel that is neither ink nor background
  QORImage dark = imageFromRows({"#.", ".."});
  dark.qorGetImageData()[1] = 100;
  QORImage knownGray = imageFromRows({"#.", ".."});
  knownGray.head.binaryState = 2;
  const struct {
    const char* name;
    QORImage image;
  } kCases[] = {
      {"no buffer", QORImage(4, 4, 8)},
      {"1-bit", bitImageFromRows({"#.", ".#"})},
      {"24-bit", colorImageFromRows({"#.", ".#"})},
      {"a value of 254", gray},
      {"a value of 100", dark},
      {"binaryState 2", knownGray},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    QORLWConnectedComponents cc;
    // Fills in an earlier result by hand; after the refusal both lists must still hold their one
    // entry.
    cc.components.resize(1);
    cc.selection = {0};
    EXPECT_FALSE(cc.qorComputeComponents(c.image));
    EXPECT_EQ(cc.components.size(), 1u);
    EXPECT_EQ(cc.selection, std::vector<int>{0});
  }
}

// An image marked binary is labelled without looking at its values: below 127 is ink.
TEST(ConnectedComponents, ImageMarkedBinaryCountsValuesBelow127AsInk) {
  QORImage image(6, 1, 8, true);
  const uint8_t values[] = {1, 126, 127, 200, 254, 0};
  std::copy(std::begin(values), std::end(values), image.qorGetImageData());
  image.head.binaryState = 1;
  QORLWConnectedComponents cc;
  ASSERT_TRUE(cc.qorComputeComponents(image));
  // 1 and 126 form the run in columns 0 to 1, and 0 the one in column 5; 127, 200 and 254 count as
  // background. Without the mark a value of 254 gets an image refused, as the test above shows.
  EXPECT_EQ(describe(boxesOf(cc.components)), describe({{0, 0, 0, 1}, {0, 0, 5, 5}}));
}

TEST(ConnectedComponents, BlankImageGivesNothingAndAOnePixelImage) {
  QORLWConnectedComponents cc;
  ASSERT_TRUE(cc.qorComputeComponents(imageFromRows({"....", "...."})));
  EXPECT_TRUE(cc.components.empty());
  EXPECT_TRUE(cc.selection.empty());
  EXPECT_EQ(cc.qorSelectBySize(10, 10), 0);
  // With nothing selected the result is still an image, of one background pixel, rather than one
  // of zero size.
  const QORImage image = cc.qorComponentImage();
  EXPECT_EQ(image.head.bitsPerPixel, 8);
  EXPECT_EQ(rowsOf(image), std::vector<std::string>{"."});
}

// Four components: A 3 x 2 at rows 0-1, B 1 x 1 at (6, 0), C 2 x 4 at rows 2-5, D 4 x 1 on row 6.
QORImage filterPage() {
  return imageFromRows({
      "###...#.",
      "###.....",
      "......##",
      "......##",
      "......##",
      "......##",
      ".####...",
  });
}

// Range filters include both ends, and row and column ranges must hold the whole box: A on rows
// 0-1 fails rows 1..6. The size filters are strict, and width and height must both pass: for
// smaller than 3 x 4, A fails at width 3 and C at height 4, which leaves B.
TEST(ConnectedComponents, FiltersNarrowTheSelectionInOrder) {
  // List order: B ends on row 0, A on row 1, C on row 5, D is open at the last row.
  const struct {
    const char* name;
    // Captureless lambdas convert to this plain function pointer, so a case may chain several
    // calls and return the last count.
    int (*apply)(QORLWConnectedComponents&);
    int kept;
    // Indices into components: 0 is B, 1 is A, 2 is C and 3 is D, so {0, 1, 3} means that C was
    // dropped.
    std::vector<int> selection;
  } kCases[] = {
      {"height 1..2", [](QORLWConnectedComponents& c) { return c.qorSelectByHeight(1, 2); }, 3,
       {0, 1, 3}},
      {"height 2..4 inclusive",
       [](QORLWConnectedComponents& c) { return c.qorSelectByHeight(2, 4); }, 2, {1, 2}},
      {"width 3..5", [](QORLWConnectedComponents& c) { return c.qorSelectByWidth(3, 5); }, 2,
       {1, 3}},
      {"rows 0..5", [](QORLWConnectedComponents& c) { return c.qorSelectByRows(0, 5); }, 3,
       {0, 1, 2}},
      {"rows from 1", [](QORLWConnectedComponents& c) { return c.qorSelectByRows(1, 6); }, 2,
       {2, 3}},
      {"columns 0..5", [](QORLWConnectedComponents& c) { return c.qorSelectByColumns(0, 5); }, 2,
       {1, 3}},
      {"columns from 6", [](QORLWConnectedComponents& c) { return c.qorSelectByColumns(6, 7); },
       2, {0, 2}},
      {"larger than 1 x 1 is strict",
       [](QORLWConnectedComponents& c) { return c.qorSelectLargerThan(1, 1); }, 2, {1, 2}},
      {"larger than 2.5 wide, 0.5 high",
       [](QORLWConnectedComponents& c) { return c.qorSelectLargerThan(2.5f, 0.5f); }, 2, {1, 3}},
      {"smaller than 3 x 4 is strict",
       [](QORLWConnectedComponents& c) { return c.qorSelectBySize(3, 4); }, 1, {0}},
      {"smaller than 3.5 x 5",
       [](QORLWConnectedComponents& c) { return c.qorSelectBySize(3.5f, 5); }, 3, {0, 1, 2}},
      {"rows after size only narrow the earlier selection",
       [](QORLWConnectedComponents& c) {
         // This leaves {0, 1, 2}. D would pass rows 1..6 but is already gone, so 2 remains alone.
         c.qorSelectBySize(3.5f, 5);
         return c.qorSelectByRows(1, 6);
       },
       1, {2}},
      {"an emptied selection stays empty",
       [](QORLWConnectedComponents& c) {
         // No height reaches 100, so this empties the selection; 0..200 would fit all four
         // components, yet none comes back.
         c.qorSelectByHeight(100, 200);
         return c.qorSelectByHeight(0, 200);
       },
       0, {}},
      {"select all restores the list",
       [](QORLWConnectedComponents& c) {
         c.qorSelectByHeight(100, 200);
         c.qorSelectAll();
         return static_cast<int>(c.selection.size());
       },
       4, {0, 1, 2, 3}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new labeller for each case, because a selection left by one case would narrow the next.
    QORLWConnectedComponents cc;
    ASSERT_TRUE(cc.qorComputeComponents(filterPage()));
    ASSERT_EQ(describe(boxesOf(cc.components)),
              describe({{0, 0, 6, 6}, {0, 1, 0, 2}, {2, 5, 6, 7}, {6, 6, 1, 4}}));
    EXPECT_EQ(c.apply(cc), c.kept);
    EXPECT_EQ(cc.selection, c.selection);
  }
}

TEST(ConnectedComponents, SizeFilterKeeps69x69AndDrops70x10) {
  QORImage image(150, 80, 8, true);
  uint8_t* p = image.qorGetImageData();
  for (int y = 0; y < 69; ++y) std::fill(p + y * 150, p + y * 150 + 69, 0);
  for (int y = 0; y < 10; ++y) std::fill(p + y * 150 + 75, p + y * 150 + 145, 0);
  QORLWConnectedComponents cc;
  ASSERT_TRUE(cc.qorComputeComponents(image));
  // The bar ends on row 9 and the square on row 68, so the bar is index 0 although it lies to the
  // right.
  ASSERT_EQ(describe(boxesOf(cc.components)), describe({{0, 9, 75, 144}, {0, 68, 0, 68}}));
  // Both sides must be below 70: 69 by 69 passes, while the bar's width of 70 fails whatever its
  // height.
  EXPECT_EQ(cc.qorSelectBySize(70, 70), 1);
  EXPECT_EQ(cc.selection, std::vector<int>{1});
  EXPECT_EQ(cc.qorGetSelectedComponents().front().right, 68);
}

TEST(ConnectedComponents, ComponentImagesPaintTheSelectedInk) {
  QORLWConnectedComponents cc;
  ASSERT_TRUE(cc.qorComputeComponents(filterPage()));
  // The width of 7 comes from B in column 6 and the height of 7 from D on row 6; C is left out,
  // and with it the page's eighth column.
  cc.qorSelectByHeight(1, 2);  // B, A and D
  EXPECT_EQ(rowsOf(cc.qorComponentImage()), (std::vector<std::string>{
                                                "###...#",
                                                "###....",
                                                ".......",
                                                ".......",
                                                ".......",
                                                ".......",
                                                ".####..",
                                            }));
  cc.qorSelectByHeight(2, 2);  // A alone: the image ends at its right and bottom
  EXPECT_EQ(rowsOf(cc.qorComponentImage()), (std::vector<std::string>{"###", "###"}));

  QORLWConnectedComponents u;
  ASSERT_TRUE(u.qorComputeComponents(imageFromRows({".....", ".#..#", ".#..#", ".####"})));
  ASSERT_EQ(u.components.size(), 1u);
  // A component's own image is cut to its box on all sides: rows 1-3 and columns 1-4 of the page
  // give 4 x 3 pixels.
  const QORImage image = u.components[0].qorGetImage();
  EXPECT_EQ(image.head.bitsPerPixel, 8);
  EXPECT_EQ(rowsOf(image), (std::vector<std::string>{"#..#", "#..#", "####"}));
  EXPECT_EQ(u.qorGetComponents().front().runs.size(), 5u);
}

// A comb: every tooth is its own component until the bar under them joins them, one merge
// after another in the same row.
TEST(ConnectedComponents, CombMergesIntoOneComponent) {
  const int teeth = 300;
  // Teeth stand on even columns, so one blank column parts neighbours, and the page is 600 pixels
  // wide.
  std::vector<std::string> rows(3, std::string(static_cast<size_t>(2 * teeth), '.'));
  for (int t = 0; t < teeth; ++t) rows[0][2 * t] = rows[1][2 * t] = '#';
  std::fill(rows[2].begin(), rows[2].end(), '#');
  QORLWConnectedComponents cc;
  ASSERT_TRUE(cc.qorComputeComponents(imageOf(rows)));
  ASSERT_EQ(cc.components.size(), 1u);
  const QORLWComponent& comb = cc.components[0];
  EXPECT_EQ(boxOf(comb), (Box{0, 2, 0, 2 * teeth - 1}));
  ASSERT_EQ(comb.runs.size(), static_cast<size_t>(1 + 2 * teeth));
  // The bar, then the first tooth (kept), then each absorbed tooth in turn.
  EXPECT_EQ((Span{comb.runs[0].row, comb.runs[0].start, comb.runs[0].end}),
            (Span{2, 0, 2 * teeth}));
  // Tooth t has its row 1 run at index 1 + 2t and its row 0 run right after it: tooth 1, in column
  // 2, is at indices 3 and 4.
  for (int t = 0; t < teeth; ++t) {
    const QORDataruns& lower = comb.runs[static_cast<size_t>(1 + 2 * t)];
    const QORDataruns& upper = comb.runs[static_cast<size_t>(2 + 2 * t)];
    EXPECT_EQ((Span{lower.row, lower.start, lower.end}), (Span{1, 2 * t, 2 * t + 1}));
    EXPECT_EQ((Span{upper.row, upper.start, upper.end}), (Span{0, 2 * t, 2 * t + 1}));
  }
}

// Visit is one component as a visitor receives it.
struct Visit {
  Box box;
  std::vector<Span> runs;
  bool operator==(const Visit&) const = default;
};

// visitsOf returns what `label` hands its visitor, and whether it accepted the image.
template <typename Label>
std::pair<bool, std::vector<Visit>> visitsOf(Label label) {
  std::vector<Visit> visits;
  // The runs are copied while the callback is running, so nothing here depends on how long the
  // labeller keeps the array behind the pointer; b.runCount gives its length.
  const bool accepted = label([&](const QORComponentBox& b, const QORRunSpan* runs) {
    Visit& v = visits.emplace_back();
    v.box = {b.top, b.bottom, b.left, b.right};
    for (int i = 0; i < b.runCount; ++i) v.runs.push_back({runs[i].row, runs[i].start, runs[i].end});
  });
  return {accepted, visits};
}

// visitsOfStored turns the stored components of qorComputeComponents into visits.
std::vector<Visit> visitsOfStored(const QORImage& image) {
  QORLWConnectedComponents cc;
  // EXPECT, not ASSERT, because the ASSERT macros return without a value and so do not compile in
  // a function that returns one.
  EXPECT_TRUE(cc.qorComputeComponents(image));
  std::vector<Visit> visits;
  for (const QORLWComponent& c : cc.components) visits.push_back({boxOf(c), runsOf(c)});
  return visits;
}

// The 1-bit labelling gives the components of the 0/255 widening, in the same order and with
// the same run lists, whatever the pad bits hold; widths around the 8- and 64-pixel words.
TEST(BitComponents, MatchTheWidenedImage) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> percent(0, 99);
  const struct {
    int width, height, inkPercent;
  } kSizes[] = {
      {1, 30, 50}, {7, 9, 45}, {8, 8, 50}, {9, 13, 40}, {63, 20, 50}, {64, 20, 60},
      {65, 20, 30}, {127, 15, 95}, {130, 40, 45}, {200, 30, 10},
  };
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    QORImage bits(size.width, size.height, 1, true);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        bits.qorSetPixel(x, y, percent(random) < size.inkPercent ? 0 : 255);
      }
      // Pad bits of 0 would read as black pixels if they were taken for pixels.
      if (size.width % 8 != 0) {
        // At width 9 the row's last byte is byte 1, and 0xFF00 >> 1 is 0x7F80, cut to 0x80: pixel
        // 8 stays and the seven pad bits become 0.
        bits.qorGetImageData()[y * bits.head.bytesPerRow + size.width / 8] &=
            static_cast<uint8_t>(0xFF00 >> (size.width % 8));
      }
    }
    const auto [accepted, visits] =
        visitsOf([&](const auto& visit) { return qorVisitBitComponents(bits, visit); });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(visits, visitsOfStored(QORImageConverter::qorBit2Byte(bits)));
  }
}

// Labelling a page at a threshold gives the components of the page binarized at it, for 8-bit
// and 24-bit pages of random values and thresholds at both ends and around 128.
TEST(PageComponents, MatchTheBinarizedPage) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> value(0, 255);
  QORImage gray(77, 23, 8, true);
  for (int64_t i = 0; i < gray.qorImageBytes(); ++i) {
    gray.qorGetImageData()[i] = static_cast<uint8_t>(value(random));
  }
  // The channels are drawn separately, so the labeller must weigh colours just as the binarizer
  // does for the visits to agree.
  QORImage color(66, 19, 24, true);
  for (int64_t i = 0; i < color.qorImageBytes(); ++i) {
    color.qorGetImageData()[i] = static_cast<uint8_t>(value(random));
  }
  for (const QORImage* page : {&gray, &color}) {
    for (int threshold : {0, 1, 64, 127, 128, 129, 200, 255}) {
      SCOPED_TRACE(std::to_string(page->head.bitsPerPixel) + " bits, threshold " +
                   std::to_string(threshold));
      const auto [accepted, visits] = visitsOf(
          [&](const auto& visit) { return qorVisitPageComponents(*page, threshold, visit); });
      EXPECT_TRUE(accepted);
      QORGlobalBinarization binarizer(threshold);
      EXPECT_EQ(visits, visitsOfStored(binarizer.qorBinarizeImage(*page)));
      // No value is below 0, so no ink is left. This fixed expectation catches the case where both
      // sides go wrong in the same way.
      if (threshold == 0) {
        EXPECT_TRUE(visits.empty());
      }
    }
  }
}

TEST(PageComponents, BoundaryValuesAndRefusals) {
  // Gray values 127 and 128 on either side of threshold 128; a 1-bit page keeps its black
  // pixels at threshold 0.
  QORImage gray(4, 1, 8, true);
  const uint8_t values[] = {127, 128, 0, 255};
  std::copy(std::begin(values), std::end(values), gray.qorGetImageData());
  const auto [grayAccepted, grayVisits] =
      visitsOf([&](const auto& visit) { return qorVisitPageComponents(gray, 128, visit); });
  EXPECT_TRUE(grayAccepted);
  // 127 and 0 lie below 128 and are ink; 128 itself is background, so the ink in columns 0 and 2
  // stays apart.
  EXPECT_EQ(grayVisits, (std::vector<Visit>{{{0, 0, 0, 0}, {{0, 0, 1}}}, {{0, 0, 2, 2}, {{0, 2, 3}}}}));

  const auto [bitAccepted, bitVisits] = visitsOf(
      [&](const auto& visit) { return qorVisitPageComponents(bitImageFromRows({".#"}), 0, visit); });
  EXPECT_TRUE(bitAccepted);
  EXPECT_EQ(bitVisits, (std::vector<Visit>{{{0, 0, 1, 1}, {{0, 1, 2}}}}));

  const auto ignore = [](const QORComponentBox&, const QORRunSpan*) {};
  EXPECT_FALSE(qorVisitPageComponents(QORImage(4, 4, 8), 128, ignore));  // no buffer
  EXPECT_FALSE(qorVisitBitComponents(imageFromRows({"#"}), ignore));     // not 1-bit
  // The nearest values outside 0..255. A bad threshold raises, whereas an image of the wrong form
  // makes the call return false.
  for (int threshold : {-1, 256}) {
    SCOPED_TRACE(threshold);
    try {
      qorVisitPageComponents(gray, threshold, ignore);
      ADD_FAILURE() << "no exception";
    } catch (const QORException& e) {
      EXPECT_EQ(e.qorGetErrorCode(), 14);
    }
  }
}

}  // namespace
