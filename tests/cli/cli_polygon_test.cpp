// Zones with an outline and a baseline through the ink-aligned and word modes: two sloped lines
// whose rectangles overlap, each PAW a block of ink.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "QORImage.h"
#include "cli_harness.h"

using namespace zftest;
namespace fs = std::filesystem;

namespace {

// kBlocks are the PAWs, right to left per line: columns 90-104, 55-69 and 20-34, the second
// line 12 rows below the first. Line 1 reaches row 28 at its left end, line 2 row 21 at its
// right end, so each line's rectangle holds a PAW of the other.
struct Block {
  int x0, y0, x1, y1;  // inclusive
};
constexpr Block kBlocks[] = {{90, 9, 104, 14},  {55, 16, 69, 21},  {20, 23, 34, 28},
                             {90, 21, 104, 26}, {55, 28, 69, 33},  {20, 35, 34, 40}};

void writePage(const fs::path& path) {
  QORImage page(120, 50, 8, true);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 120; ++x) page.qorSetPixel(x, y, 255);
  }
  for (const Block& b : kBlocks) {
    for (int y = b.y0; y <= b.y1; ++y) {
      for (int x = b.x0; x <= b.x1; ++x) page.qorSetPixel(x, y, 0);
    }
  }
  ASSERT_TRUE(page.qorSaveImage(path.string()));
}

const std::string kHead =
    kBom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<YVEN version=\"1.0\">\r\n"
           "<DL_DOCUMENT src=\"page.bmp\" NrOfPages=\"1\">\r\n"
           "<DL_PAGE yven_type=\"DL_PAGE\" width=\"120\" height=\"50\">\r\n";
const std::string kTail = "</DL_PAGE>\r\n</DL_DOCUMENT>\r\n</YVEN>\r\n";
// Three words of one PAW each (U+0628 U+0628, U+062A U+062A, U+062B U+062B).
const std::string kWords = "\xD8\xA8\xD8\xA8 \xD8\xAA\xD8\xAA \xD8\xAB\xD8\xAB";

std::string lineZone(const std::string& rect, const std::string& geometry) {
  return "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" " + rect + geometry +
         " offsets=\"\" contents=\"" + kWords + "\" segmentation=\"word\" > </DL_ZONE>\r\n";
}

// boxesOf lists "col row width height" of every zone of a page file, in file order.
std::vector<std::string> boxesOf(const std::string& text) {
  std::vector<std::string> boxes;
  const std::regex zone(
      R"re(col="(\d+)" row="(\d+)" width="(\d+)" height="(\d+)")re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), zone);
       it != std::sregex_iterator(); ++it) {
    boxes.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str() + " " +
                    (*it)[4].str());
  }
  return boxes;
}

std::vector<std::string> polygonsOf(const std::string& text) {
  std::vector<std::string> out;
  const std::regex polygon(R"re( polygon="([^"]*)")re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), polygon);
       it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[1].str());
  }
  return out;
}

void run(const std::vector<std::string>& args, const fs::path& cwd) {
  const RunResult r = runProgram(zoneforgeExe(), args, cwd);
  ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
}

TEST(CliPolygon, WordsOfOverlappingSlopedLinesHoldOnlyTheirOwnInk) {
  TempDir dir;
  writePage(dir.file("page.bmp"));
  writeFile(dir.file("lines.xml"),
            kHead +
                lineZone("col=\"18\" row=\"5\" width=\"88\" height=\"28\"",
                         " polygon=\"106,5 18,22 18,33 106,16\" baseline=\"106,13 18,30\"") +
                lineZone("col=\"18\" row=\"17\" width=\"88\" height=\"28\"",
                         " polygon=\"106,17 18,34 18,45 106,28\" baseline=\"106,25 18,42\"") +
                kTail);
  for (const char* mode : {"-segwordcc", "-pawcc"}) {
    SCOPED_TRACE(mode);
    run({mode, "page.bmp", "lines.xml", "cuts.xml"}, dir.path());
    run({mode == std::string("-pawcc") ? "-word" : "-splitword", "page.bmp", "cuts.xml",
         "words.xml"},
        dir.path());
    const std::string cuts = readFile(dir.file("cuts.xml"));
    // The cuts fall in the blank columns 35-54 and 70-89, and both lines keep their geometry.
    EXPECT_EQ(boxesOf(cuts), (std::vector<std::string>{"18 5 88 28", "18 17 88 28"}));
    EXPECT_NE(cuts.find("offsets=\"26,61\""), std::string::npos) << cuts;
    EXPECT_EQ(polygonsOf(cuts), (std::vector<std::string>{"106,5 18,22 18,33 106,16",
                                                          "106,17 18,34 18,45 106,28"}));
    const std::string words = readFile(dir.file("words.xml"));
    // Each word's box is its own block, none reaching into the other line's.
    EXPECT_EQ(boxesOf(words),
              (std::vector<std::string>{"90 9 15 6", "55 16 15 6", "20 23 15 6", "90 21 15 6",
                                        "55 28 15 6", "20 35 15 6"}));
    // Each word's outline is its part of the line's, cut across the baseline: the cut at column
    // 79 crosses line 1's baseline at row 18.2 and, perpendicular to its slope of -17/88, meets
    // the top edge at 77.5,10.5 and the bottom edge at 79.6,21.1. The ends stay whole.
    EXPECT_EQ(polygonsOf(words),
              (std::vector<std::string>{"106,5 78,11 80,21 106,16", "78,11 43,17 45,28 80,21",
                                        "43,17 18,22 18,33 45,28", "106,17 78,23 80,33 106,28",
                                        "78,23 43,29 45,40 80,33", "43,29 18,34 18,45 45,40"}));
  }
}

TEST(CliPolygon, ABadOutlineIsNamedAndTheZoneReadAsItsRectangle) {
  TempDir dir;
  writePage(dir.file("page.bmp"));
  writeFile(dir.file("lines.xml"),
            kHead +
                lineZone("col=\"18\" row=\"5\" width=\"88\" height=\"28\"",
                         " polygon=\"106,5 18,22\" baseline=\"106,13 18,30\"") +
                kTail);
  const RunResult r =
      runProgram(zoneforgeExe(), {"-segwordcc", "page.bmp", "lines.xml", "cuts.xml"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "zone col=18 row=5 width=88 height=28: polygon \"106,5 18,22\": 2 points, at least 3 "
            "needed; the zone keeps its rectangle\n");
  // The cuts are the rectangle's, and the values are kept as they stand.
  const std::string cuts = readFile(dir.file("cuts.xml"));
  EXPECT_NE(cuts.find("offsets=\"26,61\""), std::string::npos) << cuts;
  EXPECT_EQ(polygonsOf(cuts), (std::vector<std::string>{"106,5 18,22"}));
  EXPECT_NE(cuts.find(" baseline=\"106,13 18,30\""), std::string::npos) << cuts;
}

// zoneLinesOf gives the zone lines of a page file, each with its line end.
std::string zoneLinesOf(const std::string& text) {
  std::string out;
  for (size_t at = text.find("<DL_ZONE"); at != std::string::npos;
       at = text.find("<DL_ZONE", at + 1)) {
    out += text.substr(at, text.find('\n', at) + 1 - at);
  }
  return out;
}

TEST(CliPolygon, TheSameLinesWithoutOutlinesGiveTodaysWords) {
  TempDir dir;
  writePage(dir.file("page.bmp"));
  writeFile(dir.file("lines.xml"),
            kHead + lineZone("col=\"18\" row=\"5\" width=\"88\" height=\"28\"", "") +
                lineZone("col=\"18\" row=\"17\" width=\"88\" height=\"28\"", "") + kTail);
  run({"-segwordcc", "page.bmp", "lines.xml", "cuts.xml"}, dir.path());
  run({"-splitword", "page.bmp", "cuts.xml", "words.xml"}, dir.path());
  // Each rectangle holds a PAW of the other line, and the word boxes take it in. Each word
  // carries the lowest confidence of its cuts.
  const std::string head = "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" ";
  EXPECT_EQ(zoneLinesOf(readFile(dir.file("words.xml"))),
            head + "col=\"90\" row=\"9\" width=\"15\" height=\"18\" contents=\"\xD8\xA8\xD8\xA8\" "
                   "alignscore=\"1.00\" offsets=\"\"> </DL_ZONE>\r\n" +
                head + "col=\"55\" row=\"16\" width=\"15\" height=\"17\" contents=\"\xD8\xAA\xD8\xAA\" "
                       "alignscore=\"1.00\" offsets=\"\"> </DL_ZONE>\r\n" +
                head + "col=\"20\" row=\"23\" width=\"15\" height=\"6\" contents=\"\xD8\xAB\xD8\xAB\" "
                       "alignscore=\"1.00\" offsets=\"\"> </DL_ZONE>\r\n" +
                head + "col=\"90\" row=\"21\" width=\"15\" height=\"6\" contents=\"\xD8\xA8\xD8\xA8\" "
                       "alignscore=\"1.00\" offsets=\"\"> </DL_ZONE>\r\n" +
                head + "col=\"55\" row=\"17\" width=\"15\" height=\"17\" contents=\"\xD8\xAA\xD8\xAA\" "
                       "alignscore=\"1.00\" offsets=\"\"> </DL_ZONE>\r\n" +
                head + "col=\"20\" row=\"23\" width=\"15\" height=\"18\" contents=\"\xD8\xAB\xD8\xAB\" "
                       "alignscore=\"1.00\" offsets=\"\"> </DL_ZONE>\r\n");
}

}  // namespace
