#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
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

// A literal reading of the rule for cross-checking: a settle mask of the page's size, window
// sums added up pixel by pixel, then the size filter by an 8-connected flood fill.
std::vector<uint8_t> literalNiblack(const std::vector<uint8_t>& gray, int w, int h,
                                    int windowWidth, int windowHeight, double k, int minStd) {
  const int hw = windowWidth / 2;
  const int hh = windowHeight / 2;
  const int64_t kk = std::llabs(static_cast<int64_t>(std::trunc(k * 100)));
  const int64_t v = int64_t{minStd} * minStd;
  std::vector<uint8_t> mask(gray.size(), 1);
  std::vector<uint8_t> out(gray.size(), 255);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w;) {
      if (mask[y * w + x] == 0) {
        ++x;
        continue;
      }
      const int x1 = std::max(x - hw, 0), x2 = std::min(x + hw, w - 1);
      const int y1 = std::max(y - hh, 0), y2 = std::min(y + hh, h - 1);
      int64_t sum = 0, squares = 0;
      for (int yy = y1; yy <= y2; ++yy) {
        for (int xx = x1; xx <= x2; ++xx) {
          sum += gray[yy * w + xx];
          squares += gray[yy * w + xx] * gray[yy * w + xx];
        }
      }
      const int64_t n = int64_t{x2 - x1 + 1} * (y2 - y1 + 1);
      const int64_t mean = sum / n;
      const int64_t variance = squares / n - mean * mean;
      if (variance > v) {
        const int64_t p = gray[y * w + x];
        const int64_t d = (mean - p) * 100 / kk;
        if (p < mean && d * d >= variance) out[y * w + x] = 0;
        ++x;
        continue;
      }
      for (int yy = y; yy <= y2; ++yy) {
        for (int xx = x1; xx <= x2; ++xx) mask[yy * w + xx] = 0;
      }
      x = x2 + 1;
    }
  }
  const int s = (w < 500 || h < 500) ? 1 : (w < 1500 || h < 1500) ? 2 : 3;
  std::vector<uint8_t> kept(gray.size(), 255);
  std::vector<uint8_t> seen(gray.size(), 0);
  for (int start = 0; start < w * h; ++start) {
    if (out[start] != 0 || seen[start]) continue;
    std::vector<int> stack{start}, pixels;
    seen[start] = 1;
    int left = w, right = -1, top = h, bottom = -1;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      pixels.push_back(at);
      const int px = at % w, py = at / w;
      left = std::min(left, px), right = std::max(right, px);
      top = std::min(top, py), bottom = std::max(bottom, py);
      for (int ny = py - 1; ny <= py + 1; ++ny) {
        for (int nx = px - 1; nx <= px + 1; ++nx) {
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int next = ny * w + nx;
          if (out[next] != 0 || seen[next]) continue;
          seen[next] = 1;
          stack.push_back(next);
        }
      }
    }
    const int cw = right - left + 1, ch = bottom - top + 1;
    if (cw > s && cw <= 800 && ch > s && ch <= 800) {
      for (int at : pixels) kept[at] = 0;
    }
  }
  return kept;
}

// On random pages of blocks and grain, with windows smaller and larger than the page, the
// binarizer (edge filter off) gives exactly what the literal rule gives.
TEST(NiblackBinarization, MatchesTheLiteralRuleOnRandomPages) {
  std::mt19937 random(2024);
  const int kWindows[] = {1, 3, 4, 15, 16, 31, 81};
  const double kFactors[] = {-0.2, -0.5, 0.3};
  const int kMinStd[] = {5, 0, 10};
  for (int round = 0; round < 80; ++round) {
    const int w = 1 + static_cast<int>(random() % 40);
    const int h = 1 + static_cast<int>(random() % 40);
    const uint8_t base = std::array<uint8_t, 3>{255, 200, 128}[random() % 3];
    std::vector<uint8_t> gray(static_cast<size_t>(w * h), base);
    for (int b = static_cast<int>(random() % 7); b > 0; --b) {
      const int x0 = static_cast<int>(random() % w), y0 = static_cast<int>(random() % h);
      const int bw = 1 + static_cast<int>(random() % 10), bh = 1 + static_cast<int>(random() % 10);
      const uint8_t value = static_cast<uint8_t>(random() % 256);
      for (int y = y0; y < std::min(h, y0 + bh); ++y) {
        for (int x = x0; x < std::min(w, x0 + bw); ++x) gray[y * w + x] = value;
      }
    }
    if (random() % 3 == 0) {
      for (uint8_t& g : gray) {
        g = static_cast<uint8_t>(std::clamp(g + static_cast<int>(random() % 17) - 8, 0, 255));
      }
    }
    const int ww = kWindows[random() % 7], wh = kWindows[random() % 7];
    const double k = kFactors[random() % 3];
    const int minStd = kMinStd[random() % 3];
    SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(w) + "x" +
                 std::to_string(h) + ", window " + std::to_string(ww) + "x" + std::to_string(wh));

    QORImage page(w, h, 8, true);
    std::memcpy(page.qorGetImageData(), gray.data(), gray.size());
    QORNiblackBinarization niblack(ww, wh, k, minStd, 0);
    const QORImage result = niblack.qorBinarizeImage(page);
    const std::vector<uint8_t> got(result.qorGetImageData(),
                                   result.qorGetImageData() + gray.size());
    ASSERT_EQ(got, literalNiblack(gray, w, h, ww, wh, k, minStd));
  }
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
