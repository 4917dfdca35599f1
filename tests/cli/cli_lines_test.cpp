/*
 * Runs the zoneforge program with -lines on generated page images and checks its exit status, both
 * output streams and the page file it leaves. One test draws two rows of blobs, cuts a fixed
 * header and trailer off the result and reads the zones between them with a regular expression.
 * The other gives input that must fail, and expects a message and no output file. Each test works
 * in its own TempDir, which must hold the images before the program starts there, since the
 * arguments name files relative to it.
 */
#include <gtest/gtest.h>

#include <regex>

#include "QORImage.h"
#include "cli_harness.h"

using namespace zftest;

namespace {

// writeTwoLinePage saves a 600 x 400 8-bit page with ten 20 x 30 blobs on rows 100..129 and
// six on rows 250..279, columns 100 + 40 * i .. 119 + 40 * i.
void writeTwoLinePage(const std::filesystem::path& path) {
  QORImage page(600, 400, 8, true);
  // Blobs are 20 columns wide with 20 blank columns between them. With a count of 10 the last one
  // covers columns 460 to 479, with 6 it covers 300 to 319; these are the right edges in kInk.
  auto blobs = [&](int y, int count) {
    for (int i = 0; i < count; ++i)
      for (int row = y; row < y + 30; ++row)
        for (int col = 100 + 40 * i; col < 120 + 40 * i; ++col) page.qorSetPixel(col, row, 0);
  };
  blobs(100, 10);
  blobs(250, 6);
  ASSERT_TRUE(page.qorSaveImage(path.string()));
}

const std::string kHeader =
    kBom +
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<YVEN xmlns=\"http://zoneforge.invalid/yven/1.0\" version=\"1.0\">\r\n"
    "<DL_DOCUMENT src=\"page.bmp\" docTag=\"xml\" NrOfPages=\"1\">\r\n"
    "<DL_PAGE yven_type=\"DL_PAGE\" src=\"page.bmp\" pageID=\"1\" width=\"600\" "
    "height=\"400\">\r\n";
const std::string kTrailer = "\t\t</DL_PAGE>\r\n\t</DL_DOCUMENT>\r\n</YVEN>";

}  // namespace

TEST(CliLines, WritesOneZoneWithPolygonAndBaselinePerLineTopToBottom) {
  TempDir dir;
  writeTwoLinePage(dir.file("page.bmp"));
  const RunResult r = runProgram(zoneforgeExe(), {"-lines", "page.bmp", "out.xml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string text = readFile(dir.file("out.xml"));
  ASSERT_EQ(text.substr(0, kHeader.size()), kHeader);
  // The lengths below are unsigned differences, so a file too short to hold both header and
  // trailer has to stop the test here.
  ASSERT_GE(text.size(), kHeader.size() + kTrailer.size());
  EXPECT_EQ(text.substr(text.size() - kTrailer.size()), kTrailer);

  // Groups 1 to 4 are the box. The polygon needs at least three points, one pair plus two or more,
  // and the baseline at least two.
  const std::regex zone(
      "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"(\\d+)\" row=\"(\\d+)\" "
      "width=\"(\\d+)\" height=\"(\\d+)\" polygon=\"(\\d+,\\d+( \\d+,\\d+){2,})\" "
      "baseline=\"(\\d+,\\d+( \\d+,\\d+)+)\" offsets=\"\" contents=\"\" segmentation=\"word\" "
      "> </DL_ZONE>\r\n");
  const std::string zones =
      text.substr(kHeader.size(), text.size() - kHeader.size() - kTrailer.size());
  // Each line's box holds its blobs and stays clear of the other line.
  const struct {
    // These edges are inclusive, while col + width is one past the last column, hence the + 1 in
    // the checks: the first zone must reach at least 480.
    int left, top, right, bottom;
  } kInk[] = {{100, 100, 479, 129}, {100, 250, 319, 279}};
  auto it = std::sregex_iterator(zones.begin(), zones.end(), zone);
  size_t count = 0;
  std::string joined;
  for (; it != std::sregex_iterator(); ++it, ++count) {
    joined += it->str();
    // Stops a surplus zone before it indexes past the end of kInk.
    ASSERT_LT(count, std::size(kInk));
    const int col = std::stoi((*it)[1]);
    const int row = std::stoi((*it)[2]);
    const int width = std::stoi((*it)[3]);
    const int height = std::stoi((*it)[4]);
    SCOPED_TRACE(it->str());
    EXPECT_LE(col, kInk[count].left);
    EXPECT_LE(row, kInk[count].top);
    EXPECT_GE(col + width, kInk[count].right + 1);
    EXPECT_GE(row + height, kInk[count].bottom + 1);
    EXPECT_GT(row, count == 0 ? 0 : 129);
    EXPECT_LT(row + height, count == 0 ? 250 : 400);
  }
  EXPECT_EQ(count, 2u);
  // The iterator silently skips text that does not match, so only this comparison notices stray
  // bytes or a malformed zone.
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
