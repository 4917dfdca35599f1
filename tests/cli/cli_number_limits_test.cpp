// End-to-end runs of every mode that reads a page file, over pages whose numbers sit at the
// limits of int or are no numbers at all. Run under the sanitizer build, they show that no
// sum overflows; in every build they pin the few clear errors such pages give.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "QORImage.h"

using namespace zftest;

namespace {

// A raw attribute value and the rectangle number it reads as (atoi, clamped to the int range).
struct LimitValue {
  const char* raw;
  const char* read;
};

const LimitValue kValues[] = {
    {"0", "0"},
    {"-1", "-1"},
    {"2147483647", "2147483647"},
    {"-2147483648", "-2147483648"},
    {"99999999999", "2147483647"},  // beyond the int range: clamped
    {"x7", "0"},                    // not a number
};

// The page is 40 x 30; the zone under test is the first of two, at col 2, row 3, 30 x 20.
const char* const kPageSize = "page 40 x 30";

struct ZoneValues {
  std::string col = "2", row = "3", width = "30", height = "20";
  std::string offsets = "8,20", woffsets = "1 ", id = "1", next = "2";
  std::string pageWidth = "40", pageHeight = "30";
};

std::string pageFile(const ZoneValues& v) {
  return kBom +
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<YVEN version=\"1.0\">\r\n"
         "<DL_DOCUMENT src=\"page.bmp\" docTag=\"xml\" NrOfPages=\"1\">\r\n"
         "<DL_PAGE yven_type=\"DL_PAGE\" src=\"page.bmp\" pageID=\"1\" width=\"" +
         v.pageWidth + "\" height=\"" + v.pageHeight +
         "\">\r\n"
         "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"" + v.id + "\" col=\"" + v.col +
         "\" row=\"" + v.row + "\" width=\"" + v.width + "\" height=\"" + v.height +
         "\" offsets=\"" + v.offsets + "\" woffsets=\"" + v.woffsets +
         "\" contents=\"ab cd ef\" status=\"\" nextZoneID=\"" + v.next +
         "\"/>\r\n"
         "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"2\" col=\"4\" row=\"10\" width=\"20\" "
         "height=\"8\" offsets=\"5\" contents=\"12 gh\" status=\"\" nextZoneID=\"-1\"/>\r\n"
         "</DL_PAGE>\r\n"
         "</DL_DOCUMENT>\r\n"
         "</YVEN>\r\n";
}

// pageImage is the 40 x 30 page: three bars of ink on white, rows 6 to 17.
QORImage pageImage() {
  QORImage page(40, 30, 8, true);
  for (int y = 0; y < 30; ++y) {
    uint8_t* row = page.qorGetImageData() + y * page.head.bytesPerRow;
    for (int x = 0; x < 40; ++x) {
      const bool ink = y >= 6 && y < 18 && ((x >= 5 && x < 8) || (x >= 15 && x < 19) || x == 27);
      row[x] = ink ? 0 : 255;
    }
  }
  return page;
}

// The modes that read a page file, with their arguments. -meta reads writer, document and page
// numbers from its input's name; -fix finds its page file as root/034/012-034-00056.xml from
// the transcription file's name.
const std::vector<std::vector<std::string>> kModeRuns = {
    {"-paw", "page.bmp", "in.xml", "out.xml"},
    {"-word", "page.bmp", "in.xml", "out.xml"},
    {"-solopaw", "page.bmp", "in.xml", "out.xml"},
    {"-updatepaw", "page.bmp", "in.xml", "out.xml"},
    {"-segword", "page.bmp", "in.xml", "out.xml"},
    {"-splitword", "page.bmp", "in.xml", "out.xml", "-readorderRL"},
    {"-shrink", "page.bmp", "in.xml", "out.xml"},
    {"-refine", "page.bmp", "in.xml", "out.xml"},
    {"-render", "page.bmp", "in.xml", "out.bmp"},
    {"-meta", "012-034-00056.xml", "out.xml"},
    {"-merge", "text.txt", "in.xml", "out.xml"},
    {"-verify", "in.xml", "text.txt"},
    {"-shift", "in.xml", "out.xml", "5", "-5"},
    {"-shift", "in.xml", "out.xml", "2147483647", "-2147483648"},
    {"-indic", "in.xml", "out.xml"},
    {"-fix", "words/034-012-00056-0001.txt", "root"},
};

// setUp writes every file the runs read into `dir`.
void setUp(const TempDir& dir, const ZoneValues& values) {
  const std::string page = pageFile(values);
  writeFile(dir.file("in.xml"), page);
  writeFile(dir.file("012-034-00056.xml"), page);
  ASSERT_TRUE(pageImage().qorSaveImage(dir.file("page.bmp").string()));
  writeFile(dir.file("text.txt"), kBom + "ab cd ef\r\n12 gh\r\n");
  std::filesystem::create_directories(dir.file("words"));
  std::filesystem::create_directories(dir.file("root") / "034");
  writeFile(dir.file("words") / "034-012-00056-0001.txt", "ab\r\n");
  writeFile(dir.file("words") / "word.txt", kBom + "xy\r\n");
  writeFile(dir.file("root") / "034" / "012-034-00056.xml", page);
}

// expectClearOutcome checks one run: status 0 and nothing on standard error, or the warning of
// -paw for a zone at the page edge, or status 1 with the one line naming the zone outside the
// page. Anything else (a sanitizer report, a crash, another message) fails.
void expectClearOutcome(const RunResult& r, const std::string& rect) {
  const std::string outside = "zone outside the page image: " + rect + ", " + kPageSize + "\n";
  const std::string edgeWarning =
      "warning: zone " + rect + " reaches the edge of the page image (40 x 30); copied unchanged\n";
  if (r.status == 1) {
    EXPECT_EQ(r.err, outside);
    return;
  }
  EXPECT_EQ(r.status, 0);
  if (!r.err.empty()) {
    EXPECT_EQ(r.err, edgeWarning);
  }
}

struct AttributeCase {
  const char* name;
  std::string ZoneValues::*field;
  bool rectangle = false;  // col, row, width, height: named in the messages as read
};

class NumberLimits : public testing::TestWithParam<AttributeCase> {};

}  // namespace

TEST_P(NumberLimits, EveryModeEndsCleanly) {
  const AttributeCase& attribute = GetParam();
  for (const LimitValue& value : kValues) {
    ZoneValues zone;
    zone.*attribute.field = value.raw;
    // The rectangle as the modes read it and name it in their messages.
    ZoneValues read = zone;
    if (attribute.rectangle) read.*attribute.field = value.read;
    const std::string rect = "col=" + read.col + " row=" + read.row + " width=" + read.width +
                             " height=" + read.height;
    TempDir dir;
    setUp(dir, zone);
    for (const auto& args : kModeRuns) {
      SCOPED_TRACE(std::string(attribute.name) + "=\"" + value.raw + "\" " + args[0] + " " +
                   args[args.size() - 2] + " " + args.back());
      const RunResult r = runProgram(zoneforgeExe(), args, dir.path());
      expectClearOutcome(r, rect);
      // -render draws whatever it is given: the parts of the shapes on the page.
      if (args[0] == "-render") {
        EXPECT_EQ(r.status, 0);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, NumberLimits,
    testing::Values(AttributeCase{"col", &ZoneValues::col, true},
                    AttributeCase{"row", &ZoneValues::row, true},
                    AttributeCase{"width", &ZoneValues::width, true},
                    AttributeCase{"height", &ZoneValues::height, true},
                    AttributeCase{"offsets", &ZoneValues::offsets},
                    AttributeCase{"woffsets", &ZoneValues::woffsets},
                    AttributeCase{"id", &ZoneValues::id},
                    AttributeCase{"nextZoneID", &ZoneValues::next},
                    AttributeCase{"pageWidth", &ZoneValues::pageWidth},
                    AttributeCase{"pageHeight", &ZoneValues::pageHeight}),
    [](const testing::TestParamInfo<AttributeCase>& info) { return info.param.name; });

TEST(NumberLimits, SumsBeyondTheIntRangeAreWrittenWhole) {
  // -shift adds in 64 bits: a coordinate at the top of the int range moves past it.
  TempDir dir;
  ZoneValues zone;
  zone.col = "2147483647";
  zone.row = "-2147483648";
  setUp(dir, zone);
  const RunResult r =
      runProgram(zoneforgeExe(), {"-shift", "in.xml", "out.xml", "5", "-5"}, dir.path());
  EXPECT_EQ(r.status, 0);
  const std::string out = readFile(dir.file("out.xml"));
  EXPECT_NE(out.find("col=\"2147483652\" row=\"-2147483653\""), std::string::npos) << out;
}

TEST(NumberLimits, ZonecutNumbersEndCleanly) {
  // Every numeric argument of the cutting and listing commands at the limits. The run either
  // succeeds or fails with one of zonecut's own messages; "box out of image" and the
  // self-intersection note may come before the result or the failure.
  TempDir dir;
  ASSERT_TRUE(pageImage().qorSaveImage(dir.file("page.bmp").string()));
  const std::vector<std::vector<std::string>> kTemplates = {
      {"r", "page.bmp", "out.bmp", "2", "3", "30", "20"},
      {"o", "1", "page.bmp", "out.ppm", "2", "3", "30", "20", "10"},
      {"p", "2", "page.bmp", "out.ppm", "2 3 30 3 30 20"},
      {"-box", "page.bmp", "-filter", "5"},
      {"-poly", "page.bmp", "-txt", "poly.txt", "-img", "poly.bmp", "-filter", "5"},
  };
  // The positions of each template that hold numbers (for "p", the corner list).
  const std::vector<std::vector<size_t>> kNumberPositions = {
      {3, 4, 5, 6}, {0, 4, 5, 6, 7, 8}, {0, 4}, {3}, {7}};
  const std::vector<std::string> kNotes = {"box out of image", " Polygon self intersect"};
  for (size_t t = 0; t < kTemplates.size(); ++t) {
    for (size_t position : kNumberPositions[t]) {
      for (const LimitValue& value : kValues) {
        std::vector<std::string> args = kTemplates[t];
        const size_t at = position == 0 ? 1 : position;  // 0 stands for the fill mode
        if (args[0] == "p" && position == 4) {
          args[at] = std::string("2 3 ") + value.raw + " 3 30 20";
        } else {
          args[at] = value.raw;
        }
        SCOPED_TRACE(args[0] + " argument " + std::to_string(at) + " = " + args[at]);
        const RunResult r = runProgram(zonecutExe(), args, dir.path());
        ASSERT_TRUE(r.status == 0 || r.status == 255) << r.status << " " << r.err;
        std::string rest = r.err;
        std::string last;
        while (!rest.empty()) {
          const size_t end = rest.find('\n');
          ASSERT_NE(end, std::string::npos) << r.err;
          last = rest.substr(0, end);
          rest.erase(0, end + 1);
          if (r.status == 0 || !rest.empty()) {
            EXPECT_NE(std::find(kNotes.begin(), kNotes.end(), last), kNotes.end()) << last;
          }
        }
        if (r.status == 255) {
          const bool known = last.rfind("invalid number for ", 0) == 0 ||
                             last == "invalid rectangle size" ||
                             last == "rectangle out of image" ||
                             last == "rotated corner out of range" || last == "box too large" ||
                             last.rfind("invalid corner list: ", 0) == 0 ||
                             last == "ploygon has at least 3 corner points" ||
                             last.find("<QORImage::qorSubImage()> Out Of Bounds!!") !=
                                 std::string::npos;
          EXPECT_TRUE(known) << last;
        }
      }
    }
  }
}
