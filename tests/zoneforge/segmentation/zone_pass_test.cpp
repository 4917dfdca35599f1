#include "segmentation/zone_pass.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "QORImage.h"
#include "cli_harness.h"
#include "image_fixtures.h"
#include "pagefile/path_text.h"
#include "wide_path.h"

namespace {

using zftest::kBom;
using zftest::readFile;
using zftest::TempDir;
using zftest::writeFile;


TEST(ReadZoneRect, ReadsLikeAtoi) {
  const struct {
    std::u16string line;
    int col, row, width, height;
  } kCases[] = {
      {u"<DL_ZONE col=\"5\" row=\"6\" width=\"7\" height=\"8\" >", 5, 6, 7, 8},
      {u"<DL_ZONE col=\"0100\" row=\" -3\" width=\"+12px\" height=\"x9\" >", 100, -3, 12, 0},
      {u"<DL_ZONE >", 0, 0, 0, 0},  // missing attributes read as 0
      {u"<DL_ZONE col=\"99999999999\" row=\"-99999999999\" >", INT_MAX, INT_MIN, 0, 0},
  };
  for (const auto& c : kCases) {
    const ZoneRect r = readZoneRect(c.line);
    EXPECT_EQ(r.col, c.col);
    EXPECT_EQ(r.row, c.row);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
  }
}

TEST(ZoneInsidePage, AcceptsExactlyTheRectanglesOfThePage) {
  const QORImage page = colorImageFromRows({"....", "....", "...."});  // 4 x 3
  const struct {
    ZoneRect rect;
    bool inside;
  } kCases[] = {
      {{0, 0, 4, 3}, true},
      {{3, 2, 1, 1}, true},
      {{1, 0, 4, 3}, false},
      {{0, 1, 4, 3}, false},
      {{-1, 0, 1, 1}, false},
      {{0, -1, 1, 1}, false},
      {{2, 0, -1, 1}, false},
      {{0, 0, 0, 0}, true},
      {{INT_MAX, 0, INT_MAX, 1}, false},  // no overflow in the sum
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.rect.col << "," << c.rect.row << "," << c.rect.width
                                    << "," << c.rect.height);
    EXPECT_EQ(zoneInsidePage(page, c.rect), c.inside);
  }
  EXPECT_FALSE(zoneInsidePage(QORImage(), ZoneRect{0, 0, 0, 0}));
}

TEST(CutZoneImage, CutsOrRefusesWithTheRectangleInTheMessage) {
  const QORImage page = colorImageFromRows({"#...", ".#..", "..#."});
  EXPECT_EQ(rowsOf(cutZoneImage(page, {1, 1, 2, 2})), (std::vector<std::string>{"#.", ".#"}));
  try {
    cutZoneImage(page, {2, 0, 3, 1});
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "zone outside the page image: col=2 row=0 width=3 height=1, page 4 x 3");
  }
}

TEST(LoadPageAsColor, BringsEveryDepthTo24BitsOrKeepsIt) {
  TempDir dir;
  const std::vector<std::string> rows = {"#..#", ".##."};
  // Each depth saved in a format that holds it.
  const struct {
    const char* name;
    QORImage image;
  } kCases[] = {
      {"bits.tif", bitImageFromRows({"#..#", ".##."})},
      {"gray.bmp", imageFromRows({"#..#", ".##."})},
      {"color.ppm", colorImageFromRows({"#..#", ".##."})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.image.qorSaveImage(dir.file(c.name).string()));
    const QORImage page = loadPageAsColor(widePath(dir.file(c.name)));
    EXPECT_EQ(page.head.bitsPerPixel, 24);
    EXPECT_EQ(rowsOf(page), rows);
    const QORImage asIs = loadRequiredPageAsIs(widePath(dir.file(c.name)));
    EXPECT_EQ(asIs.head.bitsPerPixel, c.image.head.bitsPerPixel);
    EXPECT_EQ(rowsOf(asIs), rows);
  }
}

TEST(LoadRequiredPage, NamesTheImageItCannotRead) {
  TempDir dir;
  writeFile(dir.file("junk.bmp"), "not an image");
  const struct {
    std::string name;
  } kCases[] = {{"junk.bmp"}, {"missing.tif"}, {"page.xyz"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name).string();
    for (auto load : {loadRequiredPage, loadRequiredPageAsIs}) {
      try {
        load(widePath(path));
        FAIL() << "no error";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("cannot read page image: " + path, 0), 0u)
            << e.what();
      }
    }
  }
}

// SplitOrDrop drops zones whose contents is "drop", splits "split" into two lines and marks the
// rest, and records the page size it saw.
class SplitOrDrop : public ZoneRewriter {
 public:
  std::vector<std::u16string> rewriteZone(const std::u16string& zoneLine,
                                          const QORImage& page) override {
    pageWidth = page.head.width;
    if (zoneLine.find(u"contents=\"drop\"") != std::u16string::npos) return {};
    if (zoneLine.find(u"contents=\"split\"") != std::u16string::npos) return {u"one", u"two"};
    return {u"seen:" + zoneLine};
  }
  int pageWidth = -1;
};

TEST(RewriteTextLineZones, ReplacesTextLineZonesAndCopiesTheRest) {
  TempDir dir;
  ASSERT_TRUE(colorImageFromRows({"...", "..."}).qorSaveImage(dir.file("p.ppm").string()));
  writeFile(dir.file("in.xml"),
            "<YVEN>\r\n"
            "<DL_PAGE yven_type=\"DL_PAGE\" >\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" contents=\"drop\" > </DL_ZONE>\r\n"
            "<DL_ZONE yven_type=\"DL_WORD\" contents=\"drop\" > </DL_ZONE>\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" contents=\"split\" > </DL_ZONE>\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" contents=\"\xD8\xA8\" > </DL_ZONE>\r\n"
            "</YVEN>");
  SplitOrDrop rewriter;
  rewriteTextLineZones(widePath(dir.file("p.ppm")), widePath(dir.file("in.xml")),
                       widePath(dir.file("out.xml")), rewriter);
  EXPECT_EQ(rewriter.pageWidth, 3);
  EXPECT_EQ(readFile(dir.file("out.xml")),
            kBom +
                "<YVEN>\r\n"
                "<DL_PAGE yven_type=\"DL_PAGE\" >\r\n"
                "<DL_ZONE yven_type=\"DL_WORD\" contents=\"drop\" > </DL_ZONE>\r\n"
                "one\r\ntwo\r\n"
                "seen:<DL_ZONE yven_type=\"DL_TEXTLINEGT\" contents=\"\xD8\xA8\" > </DL_ZONE>\r\n"
                "</YVEN>\r\n");
}

TEST(RewriteTextLineZones, RefusesAnOutputItCannotCreate) {
  TempDir dir;
  writeFile(dir.file("in.xml"), "<YVEN>\r\n");
  SplitOrDrop rewriter;
  EXPECT_THROW(rewriteTextLineZones(QORImage(), widePath(dir.file("in.xml")),
                                    widePath(dir.file("no/such/folder/out.xml")), rewriter),
               std::runtime_error);
}

}  // namespace
