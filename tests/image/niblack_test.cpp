#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QORNiblackBinarization.h"
#include "image_fixtures.h"

namespace {

// grayPage is a white 8-bit page with a block of value `value` at (x, y).
QORImage grayPage(int width, int height, int x, int y, int blockWidth, int blockHeight,
                  uint8_t value) {
  QORImage page(width, height, 8, true);
  uint8_t* p = page.qorGetImageData();
  for (int row = y; row < y + blockHeight; ++row) {
    std::memset(p + row * width + x, value, static_cast<size_t>(blockWidth));
  }
  return page;
}

// blockRows is the expected binary page: '#' on the block, '.' elsewhere.
std::vector<std::string> blockRows(int width, int height, int x, int y, int blockWidth,
                                   int blockHeight) {
  std::vector<std::string> rows(static_cast<size_t>(height),
                                std::string(static_cast<size_t>(width), '.'));
  for (int row = y; row < y + blockHeight; ++row) {
    for (int col = x; col < x + blockWidth; ++col) rows[row][col] = '#';
  }
  return rows;
}

struct InkSummary {
  int count = 0;
  int left = -1, top = -1, right = -1, bottom = -1;
  bool operator==(const InkSummary&) const = default;
};

InkSummary inkOf(const QORImage& image) {
  InkSummary s;
  const uint8_t* p = image.qorGetImageData();
  for (int y = 0; y < image.head.height; ++y) {
    for (int x = 0; x < image.head.width; ++x) {
      if (p[y * image.head.width + x] != 0) continue;
      if (s.count++ == 0) s = {1, x, y, x, y};
      s.left = std::min(s.left, x);
      s.right = std::max(s.right, x);
      s.top = std::min(s.top, y);
      s.bottom = std::max(s.bottom, y);
    }
  }
  return s;
}

void expectBinaryResult(const QORImage& result, int width, int height) {
  EXPECT_EQ(result.head.bitsPerPixel, 8);
  EXPECT_EQ(result.head.width, width);
  EXPECT_EQ(result.head.height, height);
  EXPECT_EQ(result.head.binaryState, 1);
}

// A 3 x 3 block of gray value v on white. Its pixels are ink when
// ((mean - v) * 100 / 20)^2 >= Q / n - mean^2 in integers. On the 40 x 40 page every block
// pixel's window is a full 15 x 15 (n = 225): v = 249 gives mean 254, variance 388, D = 25,
// ink; v = 250 gives mean 254, variance 408, D = 20, background. On a 12 x 10 page the window
// is the whole page (n = 120): v = 250 gives mean 254, variance 319, D = 20, ink; v = 251
// gives variance 357, D = 15, background. The edge filter is off here (minEdgeStrength 0).
TEST(NiblackBinarization, IntegerRuleAtItsBoundaryInFullAndClippedWindows) {
  const struct {
    const char* name;
    int width, height, x, y;
    uint8_t value;
    bool ink;
  } kCases[] = {
      {"full window, 249", 40, 40, 18, 18, 249, true},
      {"full window, 250", 40, 40, 18, 18, 250, false},
      {"window larger than the page, 250", 12, 10, 5, 4, 250, true},
      {"window larger than the page, 251", 12, 10, 5, 4, 251, false},
      {"black block", 40, 40, 18, 18, 0, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const QORImage source = grayPage(c.width, c.height, c.x, c.y, 3, 3, c.value);
    QORNiblackBinarization niblack(15, 15, -0.2, 5, 0);
    const QORImage result = niblack.qorBinarizeImage(source);
    expectBinaryResult(result, c.width, c.height);
    EXPECT_EQ(rowsOf(result), c.ink ? blockRows(c.width, c.height, c.x, c.y, 3, 3)
                                     : blockRows(c.width, c.height, 0, 0, 0, 0));
  }
}

TEST(NiblackBinarization, WhitePageStaysWhiteAndSourceIsUntouched) {
  QORImage white(37, 23, 8, true);
  QORNiblackBinarization niblack;
  const QORImage result = niblack.qorBinarizeImage(white);
  expectBinaryResult(result, 37, 23);
  EXPECT_EQ(inkOf(result), InkSummary{});

  const QORImage source = grayPage(40, 40, 18, 18, 3, 3, 0);
  const QORImage copy = source;
  niblack.qorBinarizeImage(source);
  EXPECT_EQ(std::memcmp(source.qorGetImageData(), copy.qorGetImageData(), 1600), 0);
  EXPECT_EQ(source.head.binaryState, 0);
}

// A 5 x 4 black block standing on the bottom border. Its bottom run is the first of its run
// list and counts whole, though its inner pixels have no background 4-neighbour inside the
// page; border pixels have edge strength 0. Its 14 outline pixels sum to 15280: mean 1091
// (without the first-run rule it would be 1389 over 11 pixels).
TEST(NiblackBinarization, EdgeFilterAveragesOverTheOutline) {
  const struct {
    int minEdge;
    bool kept;
  } kCases[] = {{50, true}, {1091, true}, {1092, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.minEdge);
    QORNiblackBinarization niblack(15, 15, -0.2, 5, c.minEdge);
    const QORImage result = niblack.qorBinarizeImage(grayPage(30, 20, 10, 16, 5, 4, 0));
    EXPECT_EQ(rowsOf(result), c.kept ? blockRows(30, 20, 10, 16, 5, 4)
                                     : blockRows(30, 20, 0, 0, 0, 0));
  }
}

// A faint block (249 on 255) is marked as ink by the window rule, but the edges along its
// outline average 30 (eight outline pixels: four of 32, four of 28), below 50.
TEST(NiblackBinarization, FaintSmudgeWithWeakEdgesIsRemoved) {
  QORNiblackBinarization niblack;
  EXPECT_EQ(inkOf(niblack.qorBinarizeImage(grayPage(40, 40, 18, 18, 3, 3, 249))), InkSummary{});
  QORNiblackBinarization lenient(15, 15, -0.2, 5, 30);
  EXPECT_EQ(inkOf(lenient.qorBinarizeImage(grayPage(40, 40, 18, 18, 3, 3, 249))),
            (InkSummary{9, 18, 18, 20, 20}));
}

// Size class s: 1 when the page is below 500 in width or height, 2 below 1500, else 3; a
// component is kept only when its width and height lie in s + 1 .. 800.
TEST(NiblackBinarization, SizeFilterFollowsThePageSizeClass) {
  const struct {
    const char* name;
    int width, height, side;
    bool kept;
  } kCases[] = {
      {"single dot, s = 1", 400, 30, 1, false},
      {"2 x 2, s = 1", 400, 30, 2, true},
      {"2 x 2 on a page 499 wide, s = 1", 499, 2000, 2, true},
      {"2 x 2 on a 500 x 500 page, s = 2", 500, 500, 2, false},
      {"2 x 2, s = 2", 1000, 2000, 2, false},
      {"3 x 3, s = 2", 1000, 2000, 3, true},
      {"3 x 3, s = 3", 2000, 3000, 3, false},
      {"4 x 4, s = 3", 2000, 3000, 4, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const int x = c.width / 2;
    const int y = c.height / 2;
    QORNiblackBinarization niblack;
    const QORImage result =
        niblack.qorBinarizeImage(grayPage(c.width, c.height, x, y, c.side, c.side, 0));
    expectBinaryResult(result, c.width, c.height);
    const InkSummary expected =
        c.kept ? InkSummary{c.side * c.side, x, y, x + c.side - 1, y + c.side - 1} : InkSummary{};
    EXPECT_EQ(inkOf(result), expected);
  }
}

TEST(NiblackBinarization, ComponentsTallerThan800AreRemoved) {
  QORImage page(24, 810, 8, true);
  uint8_t* p = page.qorGetImageData();
  for (int y = 0; y <= 800; ++y) std::memset(p + y * 24 + 4, 0, 3);   // 801 high
  for (int y = 0; y < 800; ++y) std::memset(p + y * 24 + 16, 0, 3);   // 800 high
  QORNiblackBinarization niblack;
  const QORImage result = niblack.qorBinarizeImage(page);
  EXPECT_EQ(inkOf(result), (InkSummary{2400, 16, 0, 18, 799}));
}

TEST(NiblackBinarization, BinarySourcesAreOnlyWidened) {
  // A 1-bit source: its widening, even a lone dot the size filter would remove.
  const QORImage bits = bitImageFromRows({"#...", "..#.", "...."});
  QORNiblackBinarization niblack;
  QORImage result = niblack.qorBinarizeImage(bits);
  expectBinaryResult(result, 4, 3);
  EXPECT_EQ(rowsOf(result), (std::vector<std::string>{"#...", "..#.", "...."}));

  QORImage known = imageFromRows({"#...", "..#.", "...."});
  known.head.binaryState = 1;
  result = niblack.qorBinarizeImage(known);
  expectBinaryResult(result, 4, 3);
  EXPECT_EQ(rowsOf(result), (std::vector<std::string>{"#...", "..#.", "...."}));

  // A colour source marked binary gives its gray weighting, values other than 0 and 255 kept.
  QORImage color = colorImageFromRows({"#.", ".."});
  color.qorSetColorPixel(1, 1, 255, 0, 0);
  color.head.binaryState = 1;
  result = niblack.qorBinarizeImage(color);
  expectBinaryResult(result, 2, 2);
  const uint8_t expected[] = {0, 255, 255, 76};
  EXPECT_EQ(std::memcmp(result.qorGetImageData(), expected, 4), 0);
}

TEST(NiblackBinarization, ColourPageIsWeightedToGrayFirst) {
  QORImage color(40, 40, 24, true);
  for (int y = 18; y < 21; ++y) {
    for (int x = 18; x < 21; ++x) color.qorSetColorPixel(x, y, 255, 0, 0);  // gray 76
  }
  QORNiblackBinarization niblack;
  const QORImage result = niblack.qorBinarizeImage(color);
  expectBinaryResult(result, 40, 40);
  EXPECT_EQ(rowsOf(result), blockRows(40, 40, 18, 18, 3, 3));
}

TEST(NiblackBinarization, UnusableSourcesGiveAnImageWithoutPixels) {
  const struct {
    const char* name;
    QORImage source;
  } kCases[] = {
      {"no buffer", QORImage(10, 10, 8)},
      {"depth 16", QORImage(10, 10, 16, true)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    QORNiblackBinarization niblack;
    EXPECT_FALSE(niblack.qorBinarizeImage(c.source).qorHasImageData());
  }
}

}  // namespace
