#include <gtest/gtest.h>

#include "QORImageConverter.h"
#include "cli_harness.h"
#include "pagetools/textline.h"
#include "wide_path.h"

namespace {

// A white 8-bit page on which tests paint ink boxes.
struct Page {
  QORImage gray;
  Page(int width, int height) : gray(width, height, 8, true) {}
  void ink(int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row)
      for (int col = x; col < x + w; ++col) gray.qorSetPixel(col, row, 0);
  }
  // blobs paints `count` boxes of w x h at x0, x0 + step, ... on rows y .. y + h - 1.
  void blobs(int x0, int y, int count, int step, int w, int h) {
    for (int i = 0; i < count; ++i) ink(x0 + i * step, y, w, h);
  }
  QORImage color() const { return QORImageConverter::qorGray2Color(gray); }
};

struct Rect {
  int x, y, width, height;
  bool operator==(const Rect&) const = default;
};

std::vector<Rect> linesOf(const Page& page, int maxLines) {
  std::vector<Rect> out;
  for (const auto& r : findTextLines(page.color(), maxLines)) {
    out.push_back({r.x, r.y, r.width, r.height});
  }
  return out;
}

// Two lines: ten 20 x 30 blobs on rows 100..129 (ink 6000) and six on rows 250..279 (ink 3600).
// Most rows are blank, so the row profile's low cluster mean is 0 and bands must end where the
// 21-row average reaches 0. Each band runs from 10 rows above its ink to 10 rows below.
Page twoLinePage() {
  Page page(600, 400);
  page.blobs(100, 100, 10, 40, 20, 30);
  page.blobs(100, 250, 6, 40, 20, 30);
  return page;
}

}  // namespace

TEST(FindTextLines, TwoLinesOnAMostlyBlankPageGiveTwoZonesInkiestFirst) {
  const Page page = twoLinePage();
  const std::vector<Rect> both = {{100, 90, 379, 50}, {100, 240, 219, 50}};
  const struct {
    int maxLines;
    std::vector<Rect> expected;
  } kCases[] = {
      {0, both},                     // ink 3600 is above the count threshold 2134
      {-1, both},
      {1, {{100, 90, 379, 50}}},     // the inkiest line only
      {2, both},
      {5, both},                     // more than there are: all
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.maxLines);
    EXPECT_EQ(linesOf(page, c.maxLines), c.expected);
  }
}

// The page is read in its own depth: its 1-bit and 8-bit forms give the lines of the colour one.
TEST(FindTextLines, EveryDepthGivesTheSameLines) {
  const Page page = twoLinePage();
  const struct {
    const char* what;
    QORImage image;
  } kCases[] = {
      {"1-bit", QORImageConverter::qorByte2Bit(page.gray, 128)},
      {"8-bit", page.gray},
      {"24-bit", page.color()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<Rect> lines;
    for (const auto& r : findTextLines(c.image, 0)) lines.push_back({r.x, r.y, r.width, r.height});
    EXPECT_EQ(lines, (std::vector<Rect>{{100, 90, 379, 50}, {100, 240, 219, 50}}));
  }
}

TEST(RunTextline, WritesTheNamespaceItIsGiven) {
  zftest::TempDir dir;
  ASSERT_TRUE(twoLinePage().gray.qorSaveImage(dir.file("page.bmp").string()));
  runTextline(widePath(dir.file("page.bmp")), widePath(dir.file("out.xml")), 1, u"urn:test");
  const std::string text = zftest::readFile(dir.file("out.xml"));
  const std::string root = "<YVEN xmlns=\"urn:test\" version=\"1.0\">\r\n";
  EXPECT_NE(text.find("?>\r\n" + root + "<DL_DOCUMENT "), std::string::npos) << text;
}

TEST(FindTextLines, LargeComponentsAndMarginInkAreNotText) {
  const struct {
    const char* what;
    int x, y, w, h;
    bool found;
  } kCases[] = {
      {"69 pixels tall", 200, 150, 30, 69, true},
      {"70 pixels tall", 200, 150, 30, 70, false},
      {"70 pixels wide", 200, 150, 70, 30, false},
      {"left edge at 80", 80, 150, 30, 30, true},
      {"left edge at 79", 79, 150, 30, 30, false},
      {"bottom row at 319 of 400", 200, 290, 30, 30, true},   // 319 <= 400 - 80
      {"bottom row at 321 of 400", 200, 292, 30, 30, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Page page(500, 400);
    page.ink(c.x, c.y, c.w, c.h);
    EXPECT_EQ(!linesOf(page, -1).empty(), c.found);
  }
}

TEST(FindTextLines, BlankPageAndTinyLinesGiveNothing) {
  EXPECT_TRUE(linesOf(Page(300, 300), 0).empty());
  // A 5 x 5 blob makes a band (rows 145..164) whose inked columns span only 4 pixels.
  Page narrow(300, 300);
  narrow.ink(150, 150, 5, 5);
  EXPECT_TRUE(linesOf(narrow, -1).empty());
}

TEST(PrepareLineImage, KeepsOnlyTextSizedComponentsAtTheirPlaces) {
  Page page(300, 300);
  page.ink(100, 100, 10, 10);   // kept
  page.ink(150, 100, 80, 10);   // too wide
  page.ink(10, 10, 10, 10);     // in the margin
  const QORImage lines = prepareLineImage(page.color());
  ASSERT_EQ(lines.head.width, 300);
  ASSERT_EQ(lines.head.height, 300);
  ASSERT_EQ(lines.head.bitsPerPixel, 8);
  EXPECT_EQ(lines.qorGetPixelValue(100, 100), 0);
  EXPECT_EQ(lines.qorGetPixelValue(109, 109), 0);
  EXPECT_EQ(lines.qorGetPixelValue(160, 105), 255);
  EXPECT_EQ(lines.qorGetPixelValue(15, 15), 255);
}
