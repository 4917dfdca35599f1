/*
 * Runs the zonecut program end to end: argument errors, cutting rectangles and polygons out of a
 * page, listing the boxes and outlines of connected ink, and splitting a text file into parts of a
 * hundred lines. The tests draw small pages or write short texts into a temporary folder and run
 * the program there, so that arguments and messages hold plain relative names. They then compare
 * the exit status, both output streams and the files left behind. Here 0 is success and 255
 * failure, but a successful run may still write a notice to the error stream, so the two are
 * checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "QORImage.h"
#include "cli_harness.h"
#include "image_fixtures.h"

using namespace zftest;

namespace {

// The temporary folder is the working directory, so relative names in args refer to files in it.
// The result is returned unchecked, since many callers expect a failure.
RunResult zonecut(const TempDir& dir, const std::vector<std::string>& args) {
  return runProgram(zonecutExe(), args, dir.path());
}

// A failed ASSERT returns from this helper only, not from the calling test. The failure is
// recorded, but the test goes on without its page.
void savePage(const QORImage& image, const TempDir& dir, const std::string& name) {
  ASSERT_TRUE(image.qorSaveImage(dir.file(name).string()));
}

// ASSERT macros need a function that returns void, so a failed load is only recorded here and the
// image is returned regardless. Callers should check its size before they read pixels.
QORImage loadOutput(const TempDir& dir, const std::string& name) {
  QORImage image;
  EXPECT_TRUE(image.qorLoadImage(dir.file(name).string())) << name;
  return image;
}

// A last smaller than first gives an empty text, which the split test uses for its empty file with
// the range 1 to 0.
std::string numberedLines(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

}  // namespace

// The counts in the case names include the program's own name, so "r with 7" has six arguments.
// Too few arguments to start a command give the usage text, while a wrong count after that gives
// the shorter message. An x of 2147483647 plus a width of 5 does not fit an int and must still be
// found to lie outside. In the last case the page is 20 wide, so its columns end at 19: the corner
// (20, 5) is dropped and two remain.
TEST(ZonecutDriver, ArgumentErrors) {
  TempDir dir;
  savePage(uniformGrayImage(20, 20, 100), dir, "page.bmp");
  const std::string usage =
      "usage: zonecut r image out x y width height | o mode image out x y width height angle | "
      "p mode image out \"x y x y ...\" | genbox image | -box image [-filter n] | "
      "-poly image [-txt file] [-img image] [-filter n] | splithtm file\n";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } kCases[] = {
      {"no command word", {}, usage},
      {"o without image", {"o", "0"}, usage},
      {"p without corners", {"p", "0", "page.bmp", "out.ppm"}, usage},
      {"genbox without image", {"genbox"}, usage},
      {"r with 7", {"r", "page.bmp", "out.bmp", "0", "0", "5"}, "not enough parameters\n"},
      {"r with 9", {"r", "page.bmp", "out.bmp", "0", "0", "5", "5", "5"},
       "not enough parameters\n"},
      {"o with 9", {"o", "0", "page.bmp", "out.ppm", "0", "0", "5", "5"},
       "not enough parameters\n"},
      {"o with 11", {"o", "0", "page.bmp", "out.ppm", "0", "0", "5", "5", "0", "0"},
       "not enough parameters\n"},
      {"unknown word, unreadable image", {"x", "0", "missing.bmp"}, "error openning image\n"},
      {"o, unreadable image", {"o", "0", "missing.bmp", "out.ppm", "0", "0", "5", "5", "0"},
       "error openning image\n"},
      {"r, unreadable image", {"r", "missing.bmp", "out.bmp", "0", "0", "5", "5"},
       "error openning image\n"},
      {"mode not a number", {"p", "fill", "page.bmp", "out.ppm", "1 1 5 1 5 5"},
       "invalid number for fill mode: \"fill\"\n"},
      {"width not a number", {"r", "page.bmp", "out.bmp", "0", "0", "wide", "5"},
       "invalid number for width: \"wide\"\n"},
      {"angle not a number", {"o", "0", "page.bmp", "out.ppm", "0", "0", "5", "5", "steep"},
       "invalid number for angle: \"steep\"\n"},
      {"filter not a number", {"-box", "page.bmp", "-filter", "big"},
       "invalid number for -filter: \"big\"\n"},
      {"empty rectangle", {"r", "page.bmp", "out.bmp", "0", "0", "0", "5"},
       "invalid rectangle size\n"},
      {"rectangle past the int range", {"r", "page.bmp", "out.bmp", "2147483647", "0", "5", "5"},
       "rectangle out of image\n"},
      {"two corners left", {"p", "0", "page.bmp", "out.ppm", "1 1 5 1 20 5"},
       "ploygon has at least 3 corner points\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const RunResult r = zonecut(dir, c.args);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  // None of the refused runs may have put any bytes into an output file.
  EXPECT_EQ(readFile(dir.file("out.bmp")), "");
  EXPECT_EQ(readFile(dir.file("out.ppm")), "");
}

// The page has to load even for an unknown word: with a missing image the same command ends in an
// error, with a readable one it succeeds silently.
TEST(ZonecutDriver, UnknownWordWithReadableImageDoesNothing) {
  TempDir dir;
  savePage(uniformGrayImage(20, 20, 100), dir, "page.bmp");
  const RunResult r = zonecut(dir, {"x", "0", "page.bmp"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out + r.err, "");
}

// The rectangle starts inside the page but ends at 10 + 11 = 21, one column past the width of 20.
// This is refused by QORImage, and its message reaches the error stream word for word, where the
// driver's own check would say "rectangle out of image". The text is compared in full, including
// the number at its start.
TEST(ZonecutDriver, LibraryFailuresEndTheRun) {
  TempDir dir;
  savePage(uniformGrayImage(20, 20, 100), dir, "page.bmp");
  const RunResult r = zonecut(dir, {"r", "page.bmp", "out.bmp", "10", "10", "11", "5"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err,
            "QORImage:615: <QORImage::qorSubImage()> Out Of Bounds!! Sub-image must have "
            "coordinates within the larger image\n");
}

TEST(ZonecutDriver, UnwritableOutputsAreFailures) {
  TempDir dir;
  savePage(uniformGrayImage(20, 20, 100), dir, "page.bmp");
  // The 2 x 2 dot has an area of 4, below the default filter of 5, so the -poly case needs -filter
  // 0 for it to count.
  savePage(imageFromRows({"......", ".##...", ".##...", "......"}), dir, "ink.bmp");
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* output;
  } kCases[] = {
      {"r to png", {"r", "page.bmp", "out.png", "0", "0", "5", "5"}, "out.png"},
      {"r to a mixed-case extension", {"r", "page.bmp", "out.TIf", "0", "0", "5", "5"}, "out.TIf"},
      {"r into a missing folder", {"r", "page.bmp", "no/out.bmp", "0", "0", "5", "5"},
       "no/out.bmp"},
      {"o to png", {"o", "0", "page.bmp", "out.png", "1", "1", "5", "5", "0"}, "out.png"},
      {"p to png", {"p", "2", "page.bmp", "out.png", "1 1 9 1 9 9"}, "out.png"},
      {"-poly -img to png", {"-poly", "ink.bmp", "-img", "out.png", "-filter", "0"}, "out.png"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const RunResult r = zonecut(dir, c.args);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, std::string("error writing image ") + c.output + "\n");
    // A failed write must not leave a partial file under the requested name.
    EXPECT_FALSE(std::filesystem::exists(dir.file(c.output)));
  }
  // A folder in the way: the writer cannot open it, and it is still there afterwards.
  std::filesystem::create_directories(dir.file("folder.bmp"));
  const RunResult r = zonecut(dir, {"r", "page.bmp", "folder.bmp", "0", "0", "5", "5"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "error writing image folder.bmp\n");
}

// Starting at column 1 and row 1, four columns of ".#.#.#" give "#.#." and four of "######" give
// "####". The cut has exactly the requested size and stays at 1 bit per pixel.
TEST(ZonecutCuts, RectangleKeepsThePageDepth) {
  TempDir dir;
  savePage(bitImageFromRows({"#.#.#.", ".#.#.#", "######", "......"}), dir, "page.tif");
  const RunResult r = zonecut(dir, {"r", "page.tif", "cut.tif", "1", "1", "4", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const QORImage cut = loadOutput(dir, "cut.tif");
  EXPECT_EQ(cut.head.bitsPerPixel, 1);
  EXPECT_EQ(rowsOf(cut), (std::vector<std::string>{"#.#.", "####"}));
}

// The last number, 70, has no partner and is ignored. Both end corners belong to the cut, so
// columns 10-50 and rows 10-40 make it 41 x 31. Pixel (x, y) of the cut is (x + 10, y + 10) on the
// page. The slanted edge runs from (0, 0) to (40, 30) in the cut: (39, 1) lies above it and keeps
// the page's gray, while (1, 29) and (2, 5) lie below it and are painted white.
TEST(ZonecutCuts, PolygonTriangleWhiteOutside) {
  TempDir dir;
  savePage(uniformGrayImage(60, 50, 100), dir, "page.bmp");
  const RunResult r = zonecut(dir, {"p", "2", "page.bmp", "cut.ppm", "10 10 50 10 50 40 70"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const QORImage cut = loadOutput(dir, "cut.ppm");
  ASSERT_EQ(cut.head.width, 41);
  ASSERT_EQ(cut.head.height, 31);
  EXPECT_EQ(colorAt(cut, 39, 1), (Rgb{100, 100, 100}));
  EXPECT_EQ(colorAt(cut, 1, 29), (Rgb{255, 255, 255}));
  EXPECT_EQ(colorAt(cut, 20, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(colorAt(cut, 2, 5), (Rgb{255, 255, 255}));
  // This pixel is red although no edge passes through it: at column 8 the slanted edge is at row
  // 6.
  EXPECT_EQ(colorAt(cut, 8, 2), (Rgb{255, 0, 0}));
}

// These are the corners of the triangle above in the opposite direction. The run reports the
// polygon on the error stream but succeeds, and the pixel outside it at (1, 29) keeps the page's
// gray. The width of 41 shows that the dropped pair did not widen the cut.
TEST(ZonecutCuts, PolygonCounterClockwiseIsOnlyOutlined) {
  TempDir dir;
  savePage(uniformGrayImage(60, 50, 100), dir, "page.bmp");
  // The pair (70, 5) lies outside the page and is dropped.
  const RunResult r = zonecut(dir, {"p", "1", "page.bmp", "cut.ppm", "10 10 70 5 50 40 50 10"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, " Polygon self intersect\n");
  const QORImage cut = loadOutput(dir, "cut.ppm");
  ASSERT_EQ(cut.head.width, 41);
  EXPECT_EQ(colorAt(cut, 1, 29), (Rgb{100, 100, 100}));
}

TEST(ZonecutCuts, RotatedRectangle) {
  TempDir dir;
  savePage(uniformGrayImage(40, 40, 100), dir, "page.bmp");
  {
    // The far corner is at x + width and y + height and belongs to the picture, so 20 x 10 becomes
    // 21 x 11. The r command gives exactly the requested size instead. Row 0 and column 20 are
    // edges and therefore red.
    SCOPED_TRACE("angle 0");
    const RunResult r = zonecut(dir, {"o", "0", "page.bmp", "flat.ppm", "5", "5", "20", "10", "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const QORImage cut = loadOutput(dir, "flat.ppm");
    EXPECT_EQ(cut.head.width, 21);
    EXPECT_EQ(cut.head.height, 11);
    EXPECT_EQ(colorAt(cut, 15, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(colorAt(cut, 20, 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(colorAt(cut, 15, 5), (Rgb{100, 100, 100}));
  }
  {
    SCOPED_TRACE("turned past the left edge");
    // -45 degrees turns the rectangle clockwise on the screen: corners (3, 5), (17, 19),
    // (10, 26) and (-4, 12).
    const RunResult r =
        zonecut(dir, {"o", "2", "page.bmp", "turned.ppm", "3", "5", "20", "10", "-45"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Only a notice, since the status is 0. The picture spans the turned corners even where they
    // leave the page: columns -4 to 17 and rows 5 to 26 make it 22 x 22.
    EXPECT_EQ(r.err, "box out of image\n");
    const QORImage cut = loadOutput(dir, "turned.ppm");
    ASSERT_EQ(cut.head.width, 22);
    ASSERT_EQ(cut.head.height, 22);
    EXPECT_EQ(colorAt(cut, 10, 12), (Rgb{100, 100, 100}));  // inside
    EXPECT_EQ(colorAt(cut, 1, 12), (Rgb{255, 255, 255}));   // inside, left of the page
    EXPECT_EQ(colorAt(cut, 20, 21), (Rgb{255, 255, 255}));  // outside, painted
  }
}

// Compares genbox with a second labelling written here, on a page of random ink. The width of 53
// is not a multiple of 8, so the rows of the 1-bit page end in the middle of a byte.
TEST(ZonecutBoxes, GenboxMatchesAnIndependentLabelling) {
  TempDir dir;
  const int width = 53;
  const int height = 37;
  // A fixed seed, and numbers taken straight from the generator without a distribution, whose
  // results could differ between libraries. The page is therefore the same on each run and
  // platform.
  std::mt19937 random(7);
  std::vector<std::string> rows(height, std::string(width, '.'));
  for (auto& row : rows) {
    for (char& c : row) c = random() % 100 < 35 ? '#' : '.';
  }
  QORImage page(width, height, 1, true);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) page.qorSetPixel(x, y, rows[y][x] == '#' ? 0 : 255);
  }
  savePage(page, dir, "page.tif");

  // 8-connected flood fill over the same rows.
  std::vector<std::array<int, 4>> expected;
  // One flag for each pixel, set when the pixel is pushed and not when it is popped. This keeps a
  // pixel with several ink neighbours from being put on the stack more than once.
  std::vector<bool> seen(size_t(width) * height, false);
  for (int y0 = 0; y0 < height; ++y0) {
    for (int x0 = 0; x0 < width; ++x0) {
      if (rows[y0][x0] != '#' || seen[size_t(y0) * width + x0]) continue;
      int left = x0, right = x0, top = y0, bottom = y0;
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      seen[size_t(y0) * width + x0] = true;
      while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        // The centre offset (0, 0) needs no special case, as that pixel is already marked as seen.
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            if (rows[ny][nx] != '#' || seen[size_t(ny) * width + nx]) continue;
            seen[size_t(ny) * width + nx] = true;
            stack.push_back({nx, ny});
          }
        }
      }
      // Stored as left, top, width and height, the order in which genbox prints its columns. The
      // last column and row belong to the box, hence the + 1.
      expected.push_back({left, top, right - left + 1, bottom - top + 1});
    }
  }

  const RunResult r = zonecut(dir, {"genbox", "page.tif"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream out(r.out);
  size_t count = 0;
  out >> count;
  EXPECT_EQ(count, expected.size());
  std::vector<std::array<int, 4>> listed;
  std::string line;
  // Reading the count with >> leaves its line end in the stream. This call removes it, otherwise
  // the loop would meet an empty line first and fail to parse it.
  std::getline(out, line);
  while (std::getline(out, line)) {
    std::array<int, 4> box{};
    ASSERT_EQ(std::sscanf(line.c_str(), "%d\t%d\t%d\t%d", &box[0], &box[1], &box[2], &box[3]), 4)
        << line;
    listed.push_back(box);
  }
  // The order of the components is not part of this test, so both lists are sorted. Equal boxes of
  // different components stay in the lists and must match in number too.
  std::sort(expected.begin(), expected.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected);
  // Makes sure the page had enough components for the comparison to mean something.
  EXPECT_GT(expected.size(), 10u);
}

// The first line is the count, then follow left, top, width and height for each component. The
// three pixels at the lower right form one component in columns 3-4 and rows 1-2, printed as 3, 1,
// 2, 2.
TEST(ZonecutBoxes, GenboxOutputBytes) {
  TempDir dir;
  savePage(bitImageFromRows({"#....", "....#", "...##"}), dir, "bits.tif");
  savePage(imageFromRows({"#....", "....#", "...##"}), dir, "bytes.bmp");
  savePage(colorImageFromRows({"#....", "....#", "...##"}), dir, "color.bmp");
  QORImage gray = imageFromRows({"#....", "....."});
  // Index 4 is the last pixel of the first row. This single gray value is enough for the whole
  // page to have no components, although the black pixel at its start is still there.
  gray.qorGetImageData()[4] = 128;
  savePage(gray, dir, "gray.bmp");
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string out;
  } kCases[] = {
      {"1-bit page", {"genbox", "bits.tif"}, "2\n0\t0\t1\t1\n3\t1\t2\t2\n"},
      {"black and white 8-bit page", {"genbox", "bytes.bmp"}, "2\n0\t0\t1\t1\n3\t1\t2\t2\n"},
      // Not binarized here: a colour page has no components.
      {"24-bit page", {"genbox", "color.bmp"}, "0\n"},
      // Not black and white only: no components.
      {"gray page", {"genbox", "gray.bmp"}, "0\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const RunResult r = zonecut(dir, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

// A component is listed only if its area is greater than the filter: the default of 5 drops the
// dash of exactly 5, and a filter of 4 drops the dot. Each shape fills its box, so box area and
// ink count are the same number here. Unlike genbox, the columns after the leading 0 are left,
// top, right and bottom, with the last column and row included, and the list ends with -1 instead
// of starting with a count.
TEST(ZonecutBoxes, BoxListFilterBoundaries) {
  TempDir dir;
  // A 1 x 5 dash (area 5), a 2 x 2 dot (area 4) and a 2 x 3 block (area 6), each ending on
  // its own row so that they are listed from top to bottom.
  savePage(imageFromRows({
               "........",
               ".#####..",
               "........",
               "..##....",
               "..##....",
               "........",
               "......##",
               "......##",
               "......##",
               "........",
           }),
           dir, "page.bmp");
  savePage(uniformGrayImage(8, 8, 255), dir, "blank.bmp");
  const std::string dash = "0\t1\t1\t5\t1\n";
  const std::string dot = "0\t2\t3\t3\t4\n";
  const std::string block = "0\t6\t6\t7\t8\n";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string out;
  } kCases[] = {
      {"default 5", {"-box", "page.bmp"}, block + "-1\n"},
      {"filter 0", {"-box", "page.bmp", "-filter", "0"}, dash + dot + block + "-1\n"},
      {"filter 4", {"-box", "page.bmp", "-txt", "unused.txt", "-filter", "4"},
       dash + block + "-1\n"},
      {"later filter wins", {"-box", "page.bmp", "-filter", "0", "-filter", "6"}, "-1\n"},
      {"filter in the last position is ignored", {"-box", "page.bmp", "-filter"}, block + "-1\n"},
      {"empty page", {"-box", "blank.bmp", "-filter", "0"}, "-1\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const RunResult r = zonecut(dir, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  // The -txt option is accepted with -box, but it creates no file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("unused.txt")));
}

// The error comes with a complete, empty list in the usual form: a count of 0, or the closing -1.
// A program that reads only the list finds its end even though the run failed; the status tells
// the difference.
TEST(ZonecutBoxes, UnreadablePagesWriteEmptyListsAndFail) {
  TempDir dir;
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string out;
  } kCases[] = {
      {"genbox", {"genbox", "missing.bmp"}, "0\n"},
      {"-box", {"-box", "missing.bmp"}, "-1\n"},
      {"-poly", {"-poly", "missing.bmp", "-txt", "poly.txt"}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const RunResult r = zonecut(dir, c.args);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "error openning image\n");
  }
  EXPECT_EQ(readFile(dir.file("poly.txt")), "-1\r\n");
}

// Values below 128 are ink, so of the three gray levels on this page only 127 counts and the pixel
// at column 1 is listed alone. The -box command turns gray into black and white itself, whereas
// genbox finds nothing on a page with gray.
TEST(ZonecutBoxes, BoxListBinarizesAt128) {
  TempDir dir;
  QORImage page = uniformGrayImage(6, 3, 200);
  page.qorGetImageData()[1] = 127;  // ink
  page.qorGetImageData()[4] = 128;  // background
  savePage(page, dir, "page.bmp");
  const RunResult r = zonecut(dir, {"-box", "page.bmp", "-filter", "0"});
  EXPECT_EQ(r.out, "0\t1\t0\t1\t0\n-1\n");
}

// The outline runs one pixel outside the ink with its corners cut off: ink in columns and rows 2-4
// gives a box from 1 to 5 and eight corners. The first line holds the number of corners and the
// box, then the corners follow from the lower right, up the right side and back along the top. The
// areas are 9, 4 and 60, so the default filter of 5 drops only the dot and a filter of 100 drops
// all three.
TEST(ZonecutPolygons, OutlinesOfSquareDotAndBar) {
  TempDir dir;
  std::vector<std::string> rows(30, std::string(40, '.'));
  for (int y = 2; y <= 4; ++y) rows[y].replace(2, 3, "###");
  for (int y = 5; y <= 6; ++y) rows[y].replace(35, 2, "##");
  for (int y = 20; y <= 22; ++y) rows[y].replace(10, 20, std::string(20, '#'));
  QORImage page(40, 30, 8, true);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) page.qorGetImageData()[y * 40 + x] = rows[y][x] == '#' ? 0 : 255;
  }
  savePage(page, dir, "page.bmp");

  const std::string square =
      "8\t1\t1\t5\t5\r\n4\t5\r\n5\t4\r\n5\t2\r\n4\t1\r\n2\t1\r\n1\t2\r\n1\t4\r\n2\t5\r\n";
  const std::string dot =
      "8\t34\t4\t37\t7\r\n36\t7\r\n37\t6\r\n37\t5\r\n36\t4\r\n35\t4\r\n34\t5\r\n34\t6\r\n35\t7\r\n";
  const std::string bar =
      "8\t9\t19\t30\t23\r\n29\t23\r\n30\t22\r\n30\t20\r\n29\t19\r\n10\t19\r\n9\t20\r\n9\t22\r\n"
      "10\t23\r\n";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string text;
  } kCases[] = {
      {"default filter drops the dot", {"-poly", "page.bmp", "-txt", "poly.txt"},
       square + bar + "-1\r\n"},
      {"filter 0", {"-poly", "page.bmp", "-filter", "0", "-txt", "poly.txt", "-img", "drawn.ppm"},
       square + dot + bar + "-1\r\n"},
      {"nothing qualifies", {"-poly", "page.bmp", "-filter", "100", "-txt", "poly.txt"}, "-1\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const RunResult r = zonecut(dir, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(readFile(dir.file("poly.txt")), c.text);
  }

  // The folder "no" does not exist, and the program does not create it for the text file.
  const RunResult unwritable = zonecut(dir, {"-poly", "page.bmp", "-txt", "no/poly.txt"});
  EXPECT_EQ(unwritable.status, 255);
  EXPECT_EQ(unwritable.err, "error creating file no/poly.txt\n");

  // Written by the "filter 0" case above, the only one with -img. The outline is drawn around the
  // ink, not over it, so the bar's own pixels stay black.
  const QORImage drawn = loadOutput(dir, "drawn.ppm");
  ASSERT_EQ(drawn.head.width, 40);
  EXPECT_EQ(colorAt(drawn, 12, 19), (Rgb{255, 0, 0}));     // bar outline
  EXPECT_EQ(colorAt(drawn, 12, 21), (Rgb{0, 0, 0}));       // bar ink
  EXPECT_EQ(colorAt(drawn, 20, 10), (Rgb{255, 255, 255}));  // background, away from the marks
  EXPECT_EQ(colorAt(drawn, 29, 23), (Rgb{255, 0, 0}));     // first corner of the bar
  EXPECT_EQ(colorAt(drawn, 36, 13), (Rgb{255, 0, 0}));     // inside the dot's corner mark
}

// A new part starts only while at least 100 lines are left, so a shorter rest joins the part
// before it. With 250 lines, 50 are left after the second hundred and the second part grows to 150
// lines; with 300, the last hundred becomes a part of its own. Parts are numbered from 0 in the
// folder html, which the program creates itself.
TEST(ZonecutSplit, HundredLineFiles) {
  const struct {
    const char* name;
    int lines;
    std::vector<std::pair<int, int>> parts;  // first and last line of each part
  } kCases[] = {
      {"250 lines", 250, {{1, 100}, {101, 250}}},
      {"300 lines", 300, {{1, 100}, {101, 200}, {201, 300}}},
      {"fewer than 100", 42, {{1, 42}}},
      {"empty", 0, {{1, 0}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir.file("list.html"), numberedLines(1, c.lines));
    const RunResult r = zonecut(dir, {"splithtm", "list.html"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
    for (size_t k = 0; k < c.parts.size(); ++k) {
      EXPECT_EQ(readFile(dir.file("html/list_" + std::to_string(k) + ".html")),
                numberedLines(c.parts[k].first, c.parts[k].second));
    }
    // The number after the last part must not exist, which catches a short rest written to a file
    // of its own.
    const std::string beyond = "html/list_" + std::to_string(c.parts.size()) + ".html";
    EXPECT_FALSE(std::filesystem::exists(dir.file(beyond)));
  }
}

TEST(ZonecutSplit, LinesAndNames) {
  TempDir dir;
  // LF and CR LF line ends both end a line; the last line needs none; lines are bytes.
  writeFile(dir.file("a.htm"), "one\ntwo\r\n\xC3\xA9t\xE9\r\nlast");
  // The folder html/sub is made in advance because the program creates html but no folders below
  // it.
  std::filesystem::create_directories(dir.file("html/sub"));
  std::filesystem::create_directories(dir.file("sub"));
  writeFile(dir.file("sub/page.html"), "x\n");
  EXPECT_EQ(zonecut(dir, {"splithtm", "a.htm"}).status, 0);
  EXPECT_EQ(readFile(dir.file("html/_0.html")), "one\r\ntwo\r\n\xC3\xA9t\xE9\r\nlast\r\n");
  // The folder part of the path is kept under html.
  EXPECT_EQ(zonecut(dir, {"splithtm", "sub/page.html"}).status, 0);
  EXPECT_EQ(readFile(dir.file("html/sub/page_0.html")), "x\r\n");
  // File names are bytes as given, UTF-8 or not.
  writeFile(dir.file("caf\xE9.html"), "y\n");
  EXPECT_EQ(zonecut(dir, {"splithtm", "caf\xE9.html"}).status, 0);
  EXPECT_EQ(readFile(dir.file("html/caf\xE9_0.html")), "y\r\n");
}

// The input name holds a single byte that is not valid UTF-8, and the output name a letter in
// UTF-8. Both must reach the file system unchanged for reading and for writing.
TEST(ZonecutCuts, ImageNamesAreBytes) {
  TempDir dir;
  savePage(uniformGrayImage(20, 20, 100), dir, "p\xE1ge.bmp");
  const RunResult r = zonecut(dir, {"r", "p\xE1ge.bmp", "\xD8\xB5.bmp", "2", "2", "3", "4"});
  ASSERT_EQ(r.status, 0) << r.err;
  const QORImage cut = loadOutput(dir, "\xD8\xB5.bmp");
  EXPECT_EQ(cut.head.width, 3);
  EXPECT_EQ(cut.head.height, 4);
}

// The cases fail at three different steps: opening the input, creating a part when html/deep is
// missing, and creating html itself.
TEST(ZonecutSplit, Failures) {
  TempDir dir;
  writeFile(dir.file("list.html"), "x\n");
  std::filesystem::create_directories(dir.file("deep"));
  writeFile(dir.file("deep/list.html"), "x\n");
  const RunResult missing = zonecut(dir, {"splithtm", "nothing.html"});
  EXPECT_EQ(missing.status, 255);
  EXPECT_EQ(missing.err, "error openning file nothing.html\n");
  const RunResult noFolder = zonecut(dir, {"splithtm", "deep/list.html"});
  EXPECT_EQ(noFolder.status, 255);
  EXPECT_EQ(noFolder.err, "error creating file html/deep/list_0.html\n");

  // A second folder is needed because the name html must belong to a plain file here, which keeps
  // the program from creating its folder.
  TempDir blocked;
  writeFile(blocked.file("list.html"), "x\n");
  writeFile(blocked.file("html"), "a file in the way");
  const RunResult r = zonecut(blocked, {"splithtm", "list.html"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "error creating folder html\n");
}
