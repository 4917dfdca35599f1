// End-to-end runs of -pawcc and -segwordcc: a synthetic line of two bodies, 20 and 10 columns
// wide, with a blank run of 20 columns between them, plus zones that make the modes fall back
// to the column-profile cut finder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QORImage.h"
#include "cli_harness.h"

namespace {

using zftest::kBom;
using zftest::readFile;
using zftest::runProgram;
using zftest::RunResult;
using zftest::TempDir;
using zftest::writeFile;
using zftest::zoneforgeExe;

const std::string kBehBeh = "\xD8\xA8\xD8\xA8";  // U+0628 U+0628 in UTF-8

// The page is 120 x 40 and white. Each body is an upright stroke (two columns, rows 8..20)
// at its right end on a baseline of rows 18..20: the right body over columns 70..89,
// the left one over 40..49. Zone kLine (col 35, width 60) sees the blank run 50..69 as zone
// columns 15..34, whose middle (the left one of two) is 24. Both PAWs are two behs, so each
// is expected 15 columns wide and 65 pixels of ink (the line's 80 + 50 over two): the width
// costs |ln(20/15)| / ln 4 + |ln(10/15)| / ln 4 = 0.5 and the ink costs |ln(80/65)| / ln 4 +
// |ln(50/65)| / ln 4 = 0.339. Two PAWs on two bodies align only one to a body, so every
// alignment puts the one cut between them: its confidence, and the zone's score, is 1.
QORImage linePage() {
  QORImage page(120, 40, 8, true);
  const auto fill = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) page.qorSetPixel(x, y, 0);
    }
  };
  fill(88, 8, 89, 20);
  fill(70, 18, 89, 20);
  fill(48, 8, 49, 20);
  fill(40, 18, 49, 20);
  return page;
}

const std::string kLine = "col=\"35\" row=\"5\" width=\"60\" height=\"20\"";
const std::string kBlank = "col=\"0\" row=\"28\" width=\"30\" height=\"10\"";
const std::string kOpen = "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" ";
const std::string kClose = "> </DL_ZONE>";

std::string zoneLine(const std::string& attributes) {
  return "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"7\" " + attributes + " > </DL_ZONE>";
}

std::string pageFile(const std::vector<std::string>& zones) {
  std::string text = kBom + "<YVEN version=\"1.0\">\r\n<DL_DOCUMENT src=\"p\" NrOfPages=\"1\">\r\n"
                            "<DL_PAGE yven_type=\"DL_PAGE\" width=\"120\" height=\"40\">\r\n";
  for (const std::string& zone : zones) text += zone + "\r\n";
  return text + "</DL_PAGE>\r\n</YVEN>";
}

// expectedOutput: the pass ends the last input line and the finishing step adds an empty line.
std::string expectedOutput(const std::vector<std::string>& zones) {
  return pageFile(zones) + "\r\n\r\n";
}

// ThresholdGuard sets ZONEFORGE_ALIGN_THRESHOLD for the programs run in its scope.
class ThresholdGuard {
 public:
  explicit ThresholdGuard(const char* value) { setenv("ZONEFORGE_ALIGN_THRESHOLD", value, 1); }
  ~ThresholdGuard() { unsetenv("ZONEFORGE_ALIGN_THRESHOLD"); }
};

struct ModeRun {
  RunResult result;
  std::string output;
  bool outputExists = false;
};

ModeRun runMode(const std::string& mode, const std::string& page) {
  TempDir dir;
  EXPECT_TRUE(linePage().qorSaveImage(dir.file("page.tif").string()));
  writeFile(dir.file("in.xml"), page);
  ModeRun run;
  run.result = runProgram(zoneforgeExe(), {mode, "page.tif", "in.xml", "out.xml"}, dir.path());
  run.outputExists = std::filesystem::exists(dir.file("out.xml"));
  run.output = readFile(dir.file("out.xml"));
  return run;
}

TEST(InkAlignmentModes, PawccCutsInTheGapScoresAndFallsBack) {
  const std::string edge = zoneLine("col=\"100\" row=\"0\" width=\"20\" height=\"5\" contents=\"" +
                                    kBehBeh + "\"");
  const std::string other = "<DL_ZONE yven_type=\"DL_WORD\" col=\"1\" contents=\"a b\" > </DL_ZONE>";
  const ThresholdGuard threshold("0.8");
  const ModeRun run = runMode(
      "-pawcc", pageFile({zoneLine(kLine + " contents=\"" + kBehBeh + " " + kBehBeh +
                                   "\" status=\"MISSING\" offsets=\"1\""),
                          zoneLine(kBlank + " contents=\"" + kBehBeh + " " + kBehBeh + "\""),
                          zoneLine(kLine), edge, other}));
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.err,
            "zone col=0 row=28 width=30 height=10: no ink to align; cuts from the column "
            "profile\n"
            "zone col=0 row=28 width=30 height=10: alignment score 0.00 below 0.80\n"
            "zone col=35 row=5 width=60 height=20: no text to align; cuts from the column "
            "profile\n"
            "zone col=35 row=5 width=60 height=20: alignment score 0.00 below 0.80\n"
            "warning: zone col=100 row=0 width=20 height=5 reaches the edge of the page image "
            "(120 x 40); copied unchanged\n");
  EXPECT_EQ(run.output,
            expectedOutput({
                kOpen + kLine + " offsets=\"24\" contents=\"" + kBehBeh + " " + kBehBeh +
                    "\" woffsets=\"0 \" alignscore=\"1.00\" cutscores=\"1.00\" " + kClose,
                // No ink: the column-profile finder's equal division of 30 into two.
                kOpen + kBlank + " offsets=\"15\" contents=\"" + kBehBeh + " " + kBehBeh +
                    "\" woffsets=\"0 \" alignscore=\"0.00\" cutscores=\"0.00\" " + kClose,
                kOpen + kLine +
                    " offsets=\"\" contents=\"\" woffsets=\"\" alignscore=\"0.00\" cutscores=\"\" " +
                    kClose,
                edge,
                other,
            }));
}

TEST(InkAlignmentModes, SegwordccKeepsStatusAndUsesTheDefaultThreshold) {
  const ModeRun run = runMode(
      "-segwordcc",
      pageFile({zoneLine(kLine + " contents=\" " + kBehBeh + "  " + kBehBeh + " \" status=\"EXTRA\""),
                zoneLine(kBlank + " contents=\"" + kBehBeh + " " + kBehBeh + "\"")}));
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.err,
            "zone col=0 row=28 width=30 height=10: no ink to align; cuts from the column "
            "profile\n"
            "zone col=0 row=28 width=30 height=10: alignment score 0.00 below 0.40\n");
  EXPECT_EQ(run.output,
            expectedOutput({
                kOpen + kLine + " offsets=\"24\" contents=\"" + kBehBeh + " " + kBehBeh +
                    "\" status=\"EXTRA\" alignscore=\"1.00\" cutscores=\"1.00\" " + kClose,
                kOpen + kBlank + " offsets=\"15\" contents=\"" + kBehBeh + " " + kBehBeh +
                    "\" status=\"\" alignscore=\"0.00\" cutscores=\"0.00\" " + kClose,
            }));
}

// The one cut of kLine (zone column 24) with a confidence written by hand travels to the word
// zones of -word and -splitword and to the conf of the PAGE-XML Coords of what it closes.
TEST(InkAlignmentModes, CutConfidencesTravelOn) {
  TempDir dir;
  ASSERT_TRUE(linePage().qorSaveImage(dir.file("page.tif").string()));
  const std::string paws = kBehBeh + " " + kBehBeh;
  writeFile(dir.file("paw.xml"),
            pageFile({zoneLine(kLine + " offsets=\"24\" contents=\"" + paws +
                               "\" woffsets=\"0 \" alignscore=\"0.35\" cutscores=\"0.35\"")}));
  writeFile(dir.file("words.xml"),
            pageFile({zoneLine(kLine + " offsets=\"24\" contents=\"" + paws +
                               "\" status=\"\" alignscore=\"0.35\" cutscores=\"0.35\"")}));
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> wanted;  // each found in the output
  } kCases[] = {
      {{"-word", "page.tif", "paw.xml", "out.xml"},
       {kOpen + "col=\"70\" row=\"8\" width=\"20\" height=\"13\" offsets=\"\" contents=\"" +
            kBehBeh + "\" alignscore=\"0.35\" " + kClose,
        kOpen + "col=\"40\" row=\"8\" width=\"10\" height=\"13\" offsets=\"\" contents=\"" +
            kBehBeh + "\" alignscore=\"0.35\" " + kClose}},
      {{"-splitword", "page.tif", "words.xml", "out.xml"},
       {"contents=\"" + kBehBeh + "\" alignscore=\"0.35\" offsets=\"\"" + kClose}},
      {{"-topagexml", "page.tif", "paw.xml", "out.xml"},
       {"<Word id=\"l1w1\">\n          <Coords points=\"59,5 95,5 95,25 59,25\" conf=\"0.35\"/>",
        "<Glyph id=\"l1w1g1\" custom=\"structure {type:paw;}\">\n"
        "            <Coords points=\"59,5 95,5 95,25 59,25\" conf=\"0.35\"/>",
        "<Word id=\"l1w2\">\n          <Coords points=\"35,5 59,5 59,25 35,25\"/>"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[0]);
    const RunResult r = runProgram(zoneforgeExe(), c.args, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string out = readFile(dir.file("out.xml"));
    for (const std::string& piece : c.wanted) {
      EXPECT_NE(out.find(piece), std::string::npos) << piece << "\n" << out;
    }
  }
}

// Three bodies like linePage's, ten columns wide each, over columns 92..101, 78..87 and
// 56..65: a blank run of 4 columns (88..91) after the first and of 12 (66..77) after the
// second. Zone kThree (col 51) sees them as zone columns 37..40 and 15..26, whose middles are
// 38 and 20.
QORImage threeBodyPage() {
  QORImage page(120, 40, 8, true);
  for (const int right : {101, 87, 65}) {
    for (int y = 8; y <= 20; ++y) {
      for (int x = right - 9; x <= right; ++x) {
        if (y >= 18 || x >= right - 1) page.qorSetPixel(x, y, 0);
      }
    }
  }
  return page;
}

// The text's word ends after its first PAW (beh beh, then dal | beh beh) at the narrow run:
// with one word end among the two cuts the line's word gap is (12 + 4) / 2 = 8, so that cut
// keeps 4 / 8 of its confidence in both modes, and the cut inside the word all of it.
TEST(InkAlignmentModes, AWordEndInANarrowGapIsDoubtfulInBothModes) {
  const std::string kThree = "col=\"51\" row=\"5\" width=\"56\" height=\"20\"";
  const std::string text = kBehBeh + " \xD8\xAF" + kBehBeh;  // U+062F dal
  const struct {
    const char* mode;
    std::string zone;
  } kCases[] = {
      {"-pawcc", kOpen + kThree + " offsets=\"20,38\" contents=\"" + kBehBeh + " \xD8\xAF " +
                     kBehBeh + "\" woffsets=\"0 \" alignscore=\"0.50\" cutscores=\"1.00,0.50\" " +
                     kClose},
      {"-segwordcc", kOpen + kThree + " offsets=\"38\" contents=\"" + text +
                         "\" status=\"\" alignscore=\"0.50\" cutscores=\"0.50\" " + kClose},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    TempDir dir;
    ASSERT_TRUE(threeBodyPage().qorSaveImage(dir.file("page.tif").string()));
    writeFile(dir.file("in.xml"), pageFile({zoneLine(kThree + " contents=\"" + text + "\"")}));
    const RunResult r = runProgram(zoneforgeExe(), {c.mode, "page.tif", "in.xml", "out.xml"},
                                   dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir.file("out.xml")), expectedOutput({c.zone}));
  }
}

TEST(InkAlignmentModes, FailWithoutOutput) {
  const struct {
    const char* mode;
    std::string page;
    const char* message;
  } kCases[] = {
      {"-pawcc", pageFile({zoneLine(kLine), zoneLine("col=\"-5\" row=\"8\" width=\"50\" height=\"14\"")}),
       "zone outside the page image: col=-5 row=8 width=50 height=14, page 120 x 40\n"},
      {"-segwordcc", pageFile({zoneLine(kLine), zoneLine("col=\"100\" row=\"8\" width=\"50\" height=\"14\"")}),
       "zone outside the page image: col=100 row=8 width=50 height=14, page 120 x 40\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    const ModeRun run = runMode(c.mode, c.page);
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(run.result.err, c.message);
    EXPECT_FALSE(run.outputExists);
  }
}

TEST(InkAlignmentModes, ArgumentChecksOfTheAlignmentModes) {
  TempDir dir;
  const struct {
    std::vector<std::string> args;
    std::string out;
  } kCases[] = {
      {{"-pawcc", "missing.tif", "a.xml", "a.xml"}, "input xml but be different from output xml"},
      {{"-segwordcc", "missing.tif", "in.xml", "out.xml"}, "file does not exist:missing.tif\n"},
      {{"-segwordcc", "p.tif", "in.xml"}, "not enough arguments"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[0] + " " + c.out);
    const RunResult r = runProgram(zoneforgeExe(), c.args, dir.path());
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
