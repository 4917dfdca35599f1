/*
 * Runs the zoneforge program in its -textline, -render and -lines modes on small generated pages
 * and checks exit status, console text and output files. Each test builds its inputs in a TempDir
 * and runs the program there, so the relative names in the arguments come back unchanged in the
 * error messages. The line-finding tests share one page with two rows of blobs and the header and
 * trailer expected around the zones. The render tests load the drawn bitmap again and compare
 * single pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "QORImage.h"
#include "QORImageConverter.h"
#include "cli_harness.h"
#include "image_fixtures.h"

using namespace zftest;

namespace {

// writeTwoLinePage saves a 600 x 400 8-bit page with ten 20 x 30 blobs on rows 100..129 and
// six on rows 250..279.
void writeTwoLinePage(const std::filesystem::path& path) {
  QORImage page(600, 400, 8, true);
  // Blob i covers columns 100 + 40i to 119 + 40i, so ten blobs end at column 479 and six at 319.
  // The zone strings and kInk below are derived from these numbers and must change with them.
  auto blobs = [&](int y, int count) {
    for (int i = 0; i < count; ++i)
      for (int row = y; row < y + 30; ++row)
        for (int col = 100 + 40 * i; col < 120 + 40 * i; ++col) page.qorSetPixel(col, row, 0);
  };
  blobs(100, 10);
  blobs(250, 6);
  // A failed ASSERT_TRUE leaves only this helper; the calling test still goes on.
  ASSERT_TRUE(page.qorSaveImage(path.string()));
}

// The image name and the 600 x 400 size repeat those of the test page, since the output is
// compared byte for byte.
const std::string kHeader =
    kBom +
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<YVEN xmlns=\"http://zoneforge.invalid/yven/1.0\" version=\"1.0\">\r\n"
    "<DL_DOCUMENT src=\"page.bmp\" docTag=\"xml\" NrOfPages=\"1\">\r\n"
    "<DL_PAGE yven_type=\"DL_PAGE\" src=\"page.bmp\" pageID=\"1\" width=\"600\" height=\"400\">\r\n";
// The expected width is 479 - 100 = 379, last ink column minus first. Rows 90 to 139 leave ten
// rows above and below the ink on rows 100 to 129.
const std::string kLine1 =
    "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"100\" row=\"90\" width=\"379\" "
    "height=\"50\" offsets=\"\" contents=\"\" segmentation=\"word\" > </DL_ZONE>\r\n";
// Same rule with six blobs: 319 - 100 = 219 wide, and rows 240 to 289 around the ink on rows 250
// to 279.
const std::string kLine2 =
    "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"100\" row=\"240\" width=\"219\" "
    "height=\"50\" offsets=\"\" contents=\"\" segmentation=\"word\" > </DL_ZONE>\r\n";
const std::string kTrailer = "\t\t</DL_PAGE>\r\n\t</DL_DOCUMENT>\r\n</YVEN>";

}  // namespace

TEST(CliTextline, WritesThePageFileByteForByte) {
  TempDir dir;
  writeTwoLinePage(dir.file("page.bmp"));
  // The optional last argument limits the number of lines: 1 keeps the upper line only, while -3
  // acts as if no limit were given.
  const struct {
    std::vector<std::string> extra;
    std::string zones;
  } kCases[] = {
      {{}, kLine1 + kLine2},
      {{"1"}, kLine1},
      {{"-3"}, kLine1 + kLine2},
  };
  // The cases write to the same out.xml, so the one-line result also shows that nothing of the
  // longer file before it remains.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.extra.empty() ? "no maxLines" : c.extra[0]);
    std::vector<std::string> args = {"-textline", "page.bmp", "out.xml"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult r = runProgram(zoneforgeExe(), args, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(dir.file("out.xml")), kHeader + c.zones + kTrailer);
  }
}

TEST(CliTextline, WrongCountDoesNothingAndUnreadablePageFails) {
  TempDir dir;
  writeTwoLinePage(dir.file("page.bmp"));
  // One argument too many is expected to end with status 0 and no output file. That also leaves
  // the folder without out.xml for the check after the next run.
  RunResult r = runProgram(zoneforgeExe(), {"-textline", "page.bmp", "out.xml", "7", "x"},
                           dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.xml")));

  r = runProgram(zoneforgeExe(), {"-textline", "missing.tif", "out.xml"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // The TIFF decoder may say more before it; the mode's own message is the last line.
  const std::string message = "cannot read page image: missing.tif (no pixel data, or a depth other than 1, 8 or 24 bits)\n";
  // Without this check a shorter message would make the subtraction below wrap around, and substr
  // would throw instead of reporting a failed comparison.
  ASSERT_GE(r.err.size(), message.size()) << r.err;
  EXPECT_EQ(r.err.substr(r.err.size() - message.size()), message);
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.xml")));
}

TEST(CliRender, DrawsOutlinesAndCutsInRedOnAColourCopy) {
  TempDir dir;
  QORImage page(40, 30, 1, true);  // a 1-bit page comes out as 24 bits
  // This single black pixel lies outside the zone and shows that the page's own content reaches
  // the colour copy.
  page.qorSetPixel(30, 25, 0);
  ASSERT_TRUE(page.qorSaveImage(dir.file("page.bmp").string()));
  // Column 5 with width 20 puts the right side at column 24, and row 4 with height 10 puts the
  // bottom at row 13. The offsets count from the zone's column, so 3 and 8 give cuts at columns 8
  // and 13.
  writeFile(dir.file("page.xml"),
            kBom + "<DL_PAGE yven_type=\"DL_PAGE\" width=\"40\" height=\"30\">\r\n"
                   "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" col=\"5\" row=\"4\" width=\"20\" "
                   "height=\"10\" offsets=\"3,8\" contents=\"x\" > </DL_ZONE>\r\n");
  const RunResult r =
      runProgram(zoneforgeExe(), {"-render", "page.bmp", "page.xml", "out.bmp"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;

  QORImage drawn;
  ASSERT_TRUE(drawn.qorLoadImage(dir.file("out.bmp").string()));
  // The pixel reader below steps three bytes per pixel, so the depth has to be settled first.
  ASSERT_EQ(drawn.head.bitsPerPixel, 24);
  auto at = [&](int x, int y) {
    // Rows are bytesPerRow apart, which may exceed three times the width because of padding.
    const uint8_t* p = drawn.data.get() + y * drawn.head.bytesPerRow + 3 * x;
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  const std::string red = "255,0,0", white = "255,255,255", black = "0,0,0";
  const struct {
    int x, y;
    std::string color;
  } kPixels[] = {
      {5, 4, red},   {24, 4, red},  {5, 13, red},  {24, 13, red},  // the four corners
      {15, 4, red},  {5, 9, red},                                  // top and left sides
      {8, 9, red},   {13, 9, red},                                 // cuts at col + 3, col + 8
      {8, 14, white},                                              // cuts stop at the bottom edge
      {9, 9, white}, {4, 4, white},  {30, 25, black},
  };
  for (const auto& p : kPixels) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(at(p.x, p.y), p.color);
  }
}

// A cut whose confidence lies below ZONEFORGE_ALIGN_THRESHOLD (default 0.4) is magenta, drawn
// over the red of the outline; a file without cutscores draws as before (the test above).
TEST(CliRender, DoubtfulCutsInMagenta) {
  TempDir dir;
  QORImage page(40, 30, 8, true);
  ASSERT_TRUE(page.qorSaveImage(dir.file("page.bmp").string()));
  // The cutscores pair with the offsets by position: the cut at column 5 + 3 = 8 has 0.90, the one
  // at column 5 + 8 = 13 has 0.20.
  writeFile(dir.file("page.xml"),
            kBom + "<DL_PAGE yven_type=\"DL_PAGE\" width=\"40\" height=\"30\">\r\n"
                   "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" col=\"5\" row=\"4\" width=\"20\" "
                   "height=\"10\" offsets=\"3,8\" contents=\"x\" alignscore=\"0.20\" "
                   "cutscores=\"0.90,0.20\" > </DL_ZONE>\r\n");
  const std::string red = "255,0,0", magenta = "255,0,255";
  const struct {
    const char* threshold;  // nullptr: unset
    // The first two are sampled at row 9, inside the zone; top13 is where the second cut meets the
    // outline's top side at row 4.
    std::string at8, at13, top13;
  } kCases[] = {
      {nullptr, red, magenta, magenta},  // 0.20 below the default 0.4; over the top side
      {"0.95", magenta, magenta, magenta},
      {"0.2", red, red, red},  // not below
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.threshold ? c.threshold : "unset");
    // The variable is set in the test's own process, from which the started program takes its
    // environment.
    if (c.threshold) setenv("ZONEFORGE_ALIGN_THRESHOLD", c.threshold, 1);
    const RunResult r =
        runProgram(zoneforgeExe(), {"-render", "page.bmp", "page.xml", "out.bmp"}, dir.path());
    // Cleared before the first assertion that can leave the test, so a failure does not carry the
    // threshold into later tests.
    unsetenv("ZONEFORGE_ALIGN_THRESHOLD");
    ASSERT_EQ(r.status, 0) << r.err;
    QORImage drawn;
    ASSERT_TRUE(drawn.qorLoadImage(dir.file("out.bmp").string()));
    auto at = [&](int x, int y) {
      const uint8_t* p = drawn.data.get() + y * drawn.head.bytesPerRow + 3 * x;
      return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    EXPECT_EQ(at(8, 9), c.at8);
    EXPECT_EQ(at(13, 9), c.at13);
    EXPECT_EQ(at(13, 4), c.top13);
  }
}

TEST(CliRender, UnreadablePageAndUnwritableFormatAreErrors) {
  TempDir dir;
  QORImage page(10, 10, 8, true);
  ASSERT_TRUE(page.qorSaveImage(dir.file("page.bmp").string()));
  // A page file without zones is enough, because these cases turn on the image names alone.
  writeFile(dir.file("page.xml"), kBom);
  const struct {
    std::string image, output, err;
  } kCases[] = {
      {"missing.bmp", "out.bmp", "cannot read page image: missing.bmp (no pixel data, or a depth other than 1, 8 or 24 bits)\n"},
      {"page.bmp", "out.png",
       "cannot write image out.png: its extension names no image format (tif, bmp, ppm, jpg)\n"},
      // Extensions are spelled exactly: "TIf" is no format.
      {"page.bmp", "out.TIf",
       "cannot write image out.TIf: its extension names no image format (tif, bmp, ppm, jpg)\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.image + " -> " + c.output);
    const RunResult r =
        runProgram(zoneforgeExe(), {"-render", c.image, "page.xml", c.output}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(dir.file(c.output)));
  }
}

TEST(CliLines, WritesOneZoneWithPolygonAndBaselinePerLineTopToBottom) {
  TempDir dir;
  writeTwoLinePage(dir.file("page.bmp"));
  const RunResult r = runProgram(zoneforgeExe(), {"-lines", "page.bmp", "out.xml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string text = readFile(dir.file("out.xml"));
  ASSERT_EQ(text.substr(0, kHeader.size()), kHeader);
  // Ensures that header and trailer do not overlap, which also keeps the length computed for the
  // zones from wrapping below zero.
  ASSERT_GE(text.size(), kHeader.size() + kTrailer.size());
  EXPECT_EQ(text.substr(text.size() - kTrailer.size()), kTrailer);

  // The repeat counts demand at least three polygon points and two baseline points. Coordinates
  // are bare digits, so a negative one would not match.
  const std::regex zone(
      "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"(\\d+)\" row=\"(\\d+)\" "
      "width=\"(\\d+)\" height=\"(\\d+)\" polygon=\"(\\d+,\\d+( \\d+,\\d+){2,})\" "
      "baseline=\"(\\d+,\\d+( \\d+,\\d+)+)\" offsets=\"\" contents=\"\" segmentation=\"word\" "
      "> </DL_ZONE>\r\n");
  const std::string zones =
      text.substr(kHeader.size(), text.size() - kHeader.size() - kTrailer.size());
  // Each line's box holds its blobs and stays clear of the other line.
  const struct {
    // Bounds are inclusive, hence the + 1 where they are compared with col + width and row +
    // height.
    int left, top, right, bottom;
  } kInk[] = {{100, 100, 479, 129}, {100, 250, 319, 279}};
  auto it = std::sregex_iterator(zones.begin(), zones.end(), zone);
  size_t count = 0;
  // The iterator silently skips text that does not match the pattern, so the matches are joined
  // and compared with the whole stretch afterwards.
  std::string joined;
  for (; it != std::sregex_iterator(); ++it, ++count) {
    joined += it->str();
    // Stops a surplus zone before it would index past the end of kInk.
    ASSERT_LT(count, std::size(kInk));
    const int col = std::stoi((*it)[1]);
    const int row = std::stoi((*it)[2]);
    const int width = std::stoi((*it)[3]);
    const int height = std::stoi((*it)[4]);
    SCOPED_TRACE(it->str());
    EXPECT_LE(col, kInk[count].left);
    EXPECT_LE(row, kInk[count].top);
    // The box must reach past the last ink column: with ink up to 479, col + width has to be at
    // least 480.
    EXPECT_GE(col + width, kInk[count].right + 1);
    EXPECT_GE(row + height, kInk[count].bottom + 1);
    // The first box must start below row 0 and the second below row 129, the last ink row of the
    // first line.
    EXPECT_GT(row, count == 0 ? 0 : 129);
    // The first box must end before the second line's ink at row 250, the second before the page's
    // end at 400.
    EXPECT_LT(row + height, count == 0 ? 250 : 400);
  }
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(joined, zones);  // nothing else between the header and the trailer
}

TEST(CliLines, FailuresPinStatusAndMessageAndWriteNothing) {
  TempDir dir;
  writeTwoLinePage(dir.file("page.bmp"));
  // 7000 x 6000 = 42000000 pixels, a blank 1-bit Group 4 page of a few hundred bytes.
  ASSERT_TRUE(QORImage(7000, 6000, 1, true).qorSaveImage(dir.file("huge.tif").string()));
  const struct {
    const char* why;
    std::vector<std::string> args;
    std::string messageEnd;
    // The path that must not exist afterwards, whether the run failed on reading, on size or on
    // creating the file.
    const char* output;
  } kCases[] = {
      {"unreadable image", {"-lines", "missing.tif", "out.xml"},
       "cannot read page image: missing.tif (no pixel data, or a depth other than 1, 8 or 24 "
       "bits)\n",
       "out.xml"},
      {"output in a folder that does not exist", {"-lines", "page.bmp", "no/out.xml"},
       "cannot create page file: no/out.xml\n", "no/out.xml"},
      {"page above the memory bound", {"-lines", "huge.tif", "out.xml"},
       "page too large for -lines: 7000x6000 pixels, at most 40000000\n", "out.xml"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const RunResult r = runProgram(zoneforgeExe(), c.args, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // A decoder may say more first; the mode's own message is the last line.
    ASSERT_GE(r.err.size(), c.messageEnd.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - c.messageEnd.size()), c.messageEnd);
    EXPECT_FALSE(std::filesystem::exists(dir.file(c.output)));
  }
}
