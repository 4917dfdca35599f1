#include "segmentation/cut_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORImage.h"
#include "image_fixtures.h"

namespace {

std::string repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// cutsOfWholeImage is findCutColumns over the whole image.
std::vector<int> cutsOfWholeImage(const QORImage& image, int cutCount) {
  return findCutColumns(image, ZoneRect{0, 0, image.head.width, image.head.height}, cutCount);
}

// kLine is one text-line row: ink 5 columns, a blank run of 10, ink 5, blank 4, ink 5, blank 7,
// ink 5 and a blank margin of 3 (44 columns). Five such rows make every ink column count 5.
const std::string kLine = repeat('#', 5) + repeat('.', 10) + repeat('#', 5) + repeat('.', 4) +
                          repeat('#', 5) + repeat('.', 7) + repeat('#', 5) + repeat('.', 3);

TEST(FindCutColumns, CutsTheWidestGapsOneFifthIn) {
  const QORImage images[] = {
      colorImageFromRows({kLine, kLine, kLine, kLine, kLine}),
      imageFromRows({kLine, kLine, kLine, kLine, kLine}),
      bitImageFromRows({kLine, kLine, kLine, kLine, kLine}),
  };
  for (const QORImage& image : images) {
    SCOPED_TRACE(image.head.bitsPerPixel);
    // Gaps start at 5 (width 10), 20 (width 4) and 29 (width 7); widest first.
    EXPECT_EQ(cutsOfWholeImage(image, 2), (std::vector<int>{7, 30}));
    // A gap of width 4 is cut at its first column.
    EXPECT_EQ(cutsOfWholeImage(image, 3), (std::vector<int>{7, 30, 20}));
    EXPECT_EQ(cutsOfWholeImage(image, 1), (std::vector<int>{7}));
  }
}

TEST(FindCutColumns, ReadsAZoneInPlaceInEveryDepth) {
  // kLine at column 3 of a wider page (not on a byte boundary at 1 bit), below a dark row that
  // lies outside the zone.
  const std::string dark = repeat('#', 53);
  const std::string line = "..." + kLine + "......";
  const ZoneRect rect{3, 1, 44, 5};
  const QORImage pages[] = {
      colorImageFromRows({dark, line, line, line, line, line, dark}),
      imageFromRows({dark, line, line, line, line, line, dark}),
      bitImageFromRows({dark, line, line, line, line, line, dark}),
  };
  for (const QORImage& page : pages) {
    SCOPED_TRACE(page.head.bitsPerPixel);
    EXPECT_EQ(findCutColumns(page, rect, 3), (std::vector<int>{7, 30, 20}));
    EXPECT_TRUE(findCutColumns(page, ZoneRect{3, 1, 44, 0}, 1).empty());
  }
}

TEST(FindCutColumns, DeclinesImpossibleRequests) {
  const std::string row = "##.." + repeat('.', 96);  // width 100
  const QORImage image = colorImageFromRows({row, row});
  const struct {
    int cutCount;
  } kCases[] = {{100}, {150}, {0}, {-1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cutCount);
    EXPECT_TRUE(cutsOfWholeImage(image, c.cutCount).empty());
  }
  const QORImage noRows(100, 0, 24);
  EXPECT_TRUE(cutsOfWholeImage(noRows, 3).empty());
}

TEST(FindCutColumns, DividesEquallyWithoutEnoughGaps) {
  const std::string blank = repeat('.', 100);
  EXPECT_EQ(cutsOfWholeImage(colorImageFromRows({blank, blank, blank}), 3),
            (std::vector<int>{25, 50, 75}));
  const std::string solid = repeat('#', 100);
  EXPECT_EQ(cutsOfWholeImage(colorImageFromRows({solid, solid, solid, solid, solid}), 3),
            (std::vector<int>{25, 50, 75}));
  // Three gaps, five cuts wanted: width 44 in six parts.
  EXPECT_EQ(cutsOfWholeImage(colorImageFromRows({kLine, kLine, kLine, kLine, kLine}), 5),
            (std::vector<int>{7, 14, 22, 29, 36}));
}

TEST(FindCutColumns, TiesGoLeftAndMarginsGetNoCut) {
  // Blank margins of 6 on both sides, two gaps of width 3 and one of width 2.
  const std::string row = repeat('.', 6) + "#####...#####..#####...#####" + repeat('.', 6);
  const QORImage image = colorImageFromRows({row, row, row, row, row});
  EXPECT_EQ(cutsOfWholeImage(image, 1), (std::vector<int>{11}));
  EXPECT_EQ(cutsOfWholeImage(image, 2), (std::vector<int>{11, 26}));
}

TEST(FindCutColumns, FewInkPixelsCountAsEmpty) {
  // Columns 5..7 carry 4 ink pixels each (a speck run wider than the true gap at 13..14):
  // they count as blank already at threshold 0, so the cut goes there.
  const std::string ink = "#####";
  const std::string top = ink + "###" + ink + ".." + ink;
  const std::string bottom = ink + "..." + ink + ".." + ink;
  const QORImage image = colorImageFromRows({top, top, top, top, bottom, bottom, bottom, bottom});
  EXPECT_EQ(cutsOfWholeImage(image, 1), (std::vector<int>{5}));
}

TEST(FindCutColumns, RaisesTheThresholdForFaintGaps) {
  // Columns 5..9 carry 6 ink pixels of 8; the ink columns carry 8. Threshold 0 finds nothing;
  // the clustered base is 0 here, so the thresholds climb 1, 2, ... until 6 makes the run blank.
  const std::string ink = "#####";
  const std::string dark = ink + "#####" + ink;
  const std::string light = ink + "....." + ink;
  const QORImage image = colorImageFromRows({dark, dark, dark, dark, dark, dark, light, light});
  EXPECT_EQ(cutsOfWholeImage(image, 1), (std::vector<int>{6}));
}

TEST(FindCutColumns, UsesTheGrayWeighting) {
  // Pure red has gray 76 (ink); (128,128,128) has gray 128 (not ink).
  QORImage image(11, 5, 24, true);
  for (int y = 0; y < 5; ++y) {
    for (int x : {0, 1, 9, 10}) image.qorSetColorPixel(x, y, 255, 0, 0);
    for (int x : {2, 3, 4, 5, 6, 7, 8}) image.qorSetColorPixel(x, y, 128, 128, 128);
  }
  EXPECT_EQ(cutsOfWholeImage(image, 1), (std::vector<int>{3}));
}

}  // namespace
