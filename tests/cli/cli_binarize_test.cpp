// End-to-end runs of the binarization modes -bin, -niblack and -keepline on small pages made
// here: every input depth and file format, fixed thresholds, and the failures that must not
// pass for success.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QORImage.h"
#include "QORImageConverter.h"
#include "cli_harness.h"
#include "image_fixtures.h"

namespace {

using zftest::readFile;
using zftest::runProgram;
using zftest::RunResult;
using zftest::TempDir;
using zftest::writeFile;
using zftest::zoneforgeExe;

// Runs the zoneforge executable on small pages saved in a temporary folder and checks the exit
// status, the printed text and the image it leaves behind. Most tests start from grayPage, which
// inputOfDepth converts to another pixel depth where needed, and compare the result with
// kBlockRows, the same page drawn as text. The threshold test draws its own page, because it needs
// two light grays that a cut at 128 does not separate. An input has to be saved before the run
// that names it, and file names are passed relative to the folder handed to runProgram.
RunResult zoneforge(const TempDir& dir, const std::vector<std::string>& args) {
  return runProgram(zoneforgeExe(), args, dir.path());
}

// A 40 x 24 page of gray 230 with a block of gray 30 over columns 8..31 and rows 8..15. The
// block's edges fall on multiples of 8, so a JPEG copy keeps it nearly exact.
QORImage grayPage() {
  // The rows lie end to end without padding, so row y starts at byte y * 40 and the whole page
  // takes 960 bytes.
  QORImage page(40, 24, 8, true);
  uint8_t* p = page.qorGetImageData();
  std::memset(p, 230, 40 * 24);
  // Row 8, for example, fills bytes 328 to 351, which are columns 8 to 31.
  for (int y = 8; y < 16; ++y) std::memset(p + y * 40 + 8, 30, 24);
  return page;
}

// This drawing has to change together with grayPage: 24 rows of 40 characters, with ink in rows 8
// to 15.
const std::vector<std::string> kBlockRows = {
    "........................................", "........................................",
    "........................................", "........................................",
    "........................................", "........................................",
    "........................................", "........................................",
    "........########################........",
    "........########################........", "........########################........",
    "........########################........", "........########################........",
    "........########################........", "........########################........",
    "........########################........", "........................................",
    "........................................", "........................................",
    "........................................", "........................................",
    "........................................", "........................................",
    "........................................",
};

// inkRows reads an image file back as rows, '#' where the pixel is darker than 128 (the
// first byte of a colour pixel), so that a JPEG's small errors do not matter.
std::vector<std::string> inkRows(const std::filesystem::path& path) {
  const QORImage image(path.string());
  std::vector<std::string> rows;
  // An output that could not be loaded gives no rows at all, so the comparison with kBlockRows
  // fails instead of reading a missing buffer.
  if (!image.qorHasImageData()) return rows;
  // The loop below expects one byte per pixel, so 24-bit and 1-bit images are converted first; an
  // 8-bit image is used as it is.
  const QORImage gray = image.head.bitsPerPixel == 24 ? QORImageConverter::qorColor2Gray(image)
                        : image.head.bitsPerPixel == 1 ? QORImageConverter::qorBit2Byte(image)
                                                       : image;
  for (int y = 0; y < gray.head.height; ++y) {
    std::string row;
    for (int x = 0; x < gray.head.width; ++x) {
      // The comparison is strict: 30 becomes '#', while 230 and 128 itself become '.'.
      row += gray.qorGetImageData()[y * gray.head.width + x] < 128 ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

// A depth other than 1 or 24 returns the gray page itself. The cut at 128 lies between 30 and 230,
// so the 1-bit page keeps the block whole.
QORImage inputOfDepth(int depth) {
  const QORImage gray = grayPage();
  if (depth == 1) return QORImageConverter::qorByte2Bit(gray, 128);
  if (depth == 24) return QORImageConverter::qorGray2Color(gray);
  return gray;
}

TEST(CliBinarize, EveryModeDepthAndFormat) {
  // Both messages are expected on standard output with status 0: they are notices, and the run
  // must still write the binarized block.
  const std::string kNotGray = "input image is not gray scale!\n";
  const std::string kBinary = "input image are binarized already!\n";
  // The mixed-case extensions are deliberate: .TIF, .Tiff, .JPG and .Ppm have to work, whereas
  // .TIf is refused in the failure test below.
  const struct {
    const char* mode;
    int depth;
    const char* input;
    const char* output;
    std::string message;
  } kCases[] = {
      {"-bin", 8, "in.tif", "out.tif", ""},
      {"-bin", 8, "in.bmp", "out.bmp", ""},
      {"-bin", 8, "in.jpg", "out.tif", ""},
      {"-bin", 24, "in.ppm", "out.ppm", kNotGray},
      {"-bin", 24, "in.TIF", "out.Tiff", kNotGray},
      {"-bin", 24, "in.jpeg", "out.JPG", kNotGray},
      {"-bin", 1, "in.tif", "out.bmp", kNotGray},
      {"-bin", 1, "in.bmp", "out.tif", kNotGray},
      {"-niblack", 8, "in.tif", "out.tif", ""},
      {"-niblack", 8, "in.jpg", "out.bmp", ""},
      {"-niblack", 24, "in.bmp", "out.tif", kNotGray},
      {"-niblack", 24, "in.ppm", "out.jpg", kNotGray},
      {"-niblack", 1, "in.tif", "out.ppm", kNotGray},
      {"-keepline", 8, "in.bmp", "out.tif", ""},
      {"-keepline", 8, "in.jpg", "out.jpg", ""},
      {"-keepline", 24, "in.tif", "out.bmp", kBinary},
      {"-keepline", 24, "in.Ppm", "out.tif", kBinary},
      {"-keepline", 1, "in.tif", "out.tif", kBinary},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.depth) + "-bit " + c.input +
                 " -> " + c.output);
    // A new folder for each case keeps an output of an earlier case, such as out.tif, from passing
    // for this one's.
    TempDir dir;
    // A failed ASSERT leaves the whole test, so the remaining cases are skipped; a failed EXPECT
    // lets the loop go on.
    ASSERT_TRUE(inputOfDepth(c.depth).qorSaveImage(dir.file(c.input).string()));
    const RunResult r = zoneforge(dir, {c.mode, c.input, c.output});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.message);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(inkRows(dir.file(c.output)), kBlockRows);
  }
}

// The TIFF result holds exactly 0 and 255 and reads back as an 8-bit page.
TEST(CliBinarize, TiffResultIsAnEightBitBinaryPage) {
  TempDir dir;
  ASSERT_TRUE(grayPage().qorSaveImage(dir.file("in.tif").string()));
  const RunResult r = zoneforge(dir, {"-bin", "in.tif", "out.tif"});
  ASSERT_EQ(r.status, 0);
  const QORImage out(dir.file("out.tif").string());
  EXPECT_EQ(out.head.bitsPerPixel, 8);
  // inkRows would not do here: it draws 30 and 230 just like 0 and 255, so an unchanged copy of
  // the input would pass.
  EXPECT_EQ(rowsOf(out), kBlockRows);
}

// Fixed thresholds: argument 4 of 1 or more is the threshold of -bin and -niblack; 0, a
// negative or a non-number argument leaves the mode's own binarization; -keepline ignores it.
// The page holds 200 on 250: the cluster threshold (about 238) makes 200 ink, a fixed 128
// does not, a fixed 201 does.
TEST(CliBinarize, FixedThresholdArgument) {
  QORImage page(16, 16, 8, true);
  uint8_t* p = page.qorGetImageData();
  std::memset(p, 250, 256);
  // The block covers rows and columns 4 to 11; row 4, for example, fills bytes 68 to 75.
  for (int y = 4; y < 12; ++y) std::memset(p + y * 16 + 4, 200, 8);
  const std::vector<std::string> block = {
      "................", "................", "................", "................",
      "....########....", "....########....", "....########....", "....########....",
      "....########....", "....########....", "....########....", "....########....",
      "................", "................", "................", "................",
  };
  // The expected result when neither 200 nor 250 falls below the threshold.
  const std::vector<std::string> blank(16, std::string(16, '.'));
  // Taken literally, 0 or -5 would leave the page blank, since no pixel lies below it; the
  // expected block therefore shows that the mode's own threshold was used. Likewise 128 blanks the
  // page under -bin, so the block under -keepline shows that the argument was ignored.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> rows;
  } kCases[] = {
      {{"-bin", "in.bmp", "out.bmp"}, block},
      {{"-bin", "in.bmp", "out.bmp", "0"}, block},
      {{"-bin", "in.bmp", "out.bmp", "-5"}, block},
      {{"-bin", "in.bmp", "out.bmp", "x"}, block},
      {{"-bin", "in.bmp", "out.bmp", "128"}, blank},
      {{"-bin", "in.bmp", "out.bmp", "201"}, block},
      {{"-bin", "in.bmp", "out.bmp", "200"}, blank},  // 200 is not below 200
      {{"-niblack", "in.bmp", "out.bmp", "128"}, blank},
      {{"-niblack", "in.bmp", "out.bmp", "201"}, block},
      {{"-keepline", "in.bmp", "out.bmp", "128"}, block},
  };
  for (const auto& c : kCases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    TempDir dir;
    ASSERT_TRUE(page.qorSaveImage(dir.file("in.bmp").string()));
    const RunResult r = zoneforge(dir, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(rowsOf(QORImage(dir.file("out.bmp").string())), c.rows);
  }
}

// Failures end with one line on standard error, status 1 and no output file.
TEST(CliBinarize, FailuresAreReportedAndWriteNothing) {
  // The text is compared whole with standard error, so it has to match the program's wording to
  // the last character.
  const std::string kThreshold =
      "QORGlobalBinarization:10: <QORGlobalBinarization::qorBinarizeImage()> threshold must "
      "between 0 and 255\n";
  // The output name is repeated in a field of its own because the last check needs it to see that
  // no such file was made.
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* output;
    std::string err;
  } kCases[] = {
      {"threshold 256", {"-bin", "in.bmp", "out.bmp", "256"}, "out.bmp", kThreshold},
      {"threshold 300, niblack", {"-niblack", "in.bmp", "out.bmp", "300"}, "out.bmp",
       kThreshold},
      {"output .png", {"-bin", "in.bmp", "out.png"}, "out.png",
       "unsupported image extension: out.png\n"},
      {"output .TIf", {"-niblack", "in.bmp", "out.TIf"}, "out.TIf",
       "unsupported image extension: out.TIf\n"},
      {"output without extension", {"-keepline", "in.bmp", "out"}, "out",
       "unsupported image extension: out\n"},
      {"missing input", {"-bin", "missing.bmp", "out.bmp"}, "out.bmp",
       "cannot read image: missing.bmp\n"},
      {"input that is not an image", {"-keepline", "junk.bmp", "out.bmp"}, "out.bmp",
       "cannot read image: junk.bmp\n"},
      {"input extension no reader knows", {"-niblack", "in.png", "out.bmp"}, "out.bmp",
       "cannot read image: in.png\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(grayPage().qorSaveImage(dir.file("in.bmp").string()));
    // The name has a supported extension, so it is the content that makes this input fail.
    writeFile(dir.file("junk.bmp"), "not a picture at all");
    // The file does exist, so this case differs from the one with the missing input.
    writeFile(dir.file("in.png"), "\x89PNG\r\n");
    const RunResult r = zoneforge(dir, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(dir.file(c.output)));
  }
}

// The input is readable and the extension supported, which leaves writing as the step that fails;
// the message repeats the path as it was given.
TEST(CliBinarize, OutputInAMissingFolderFails) {
  TempDir dir;
  ASSERT_TRUE(grayPage().qorSaveImage(dir.file("in.bmp").string()));
  const RunResult r = zoneforge(dir, {"-bin", "in.bmp", "no/such/folder/out.bmp"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "cannot write image: no/such/folder/out.bmp\n");
}

// Paths are opened by their own bytes, not by a narrowed form.
TEST(CliBinarize, NonAsciiFileNames) {
  TempDir dir;
  // A hex escape takes in every hex digit that follows it; here the dot ends the last one.
  const std::string input = "\xD8\xB5\xD9\x81\xD8\xAD\xD8\xA9.tif";   // Arabic "page"
  const std::string output = "\xD9\x86\xD8\xA7\xD8\xAA\xD8\xAC.bmp";  // Arabic "result"
  ASSERT_TRUE(grayPage().qorSaveImage(dir.file(input).string()));
  const RunResult r = zoneforge(dir, {"-bin", input, output});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(inkRows(dir.file(output)), kBlockRows);
  // The default-built iterator marks the end, so this counts the folder's entries: the input and
  // the output. A stray file under an altered name would make it 3.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);
}

}  // namespace
