// End-to-end runs of the alignment modes -paw, -solopaw, -updatepaw and -segword on synthetic
// pages: ink blobs separated by blank runs of known widths.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QORImage.h"
#include "QORImageConverter.h"
#include "cli_harness.h"
#include "page_fixtures.h"

namespace {

using zftest::kBom;
using zftest::kZoneClose;
using zftest::kZoneOpen;
using zftest::runPageMode;
using zftest::ModeRun;
using zftest::utf8;
using zftest::readFile;
using zftest::runProgram;
using zftest::RunResult;
using zftest::TempDir;
using zftest::writeFile;
using zftest::zoneforgeExe;

// The page is 120 x 40 and white, with one text line at rows 10..19: from x = 20, ink 5 columns,
// blank 10, ink 5, blank 4, ink 5, blank 7, ink 5. Zone kLineZone (col 18, width 50) holds it:
// its blank runs start at zone columns 7 (width 10), 22 (width 4) and 31 (width 7), so the cuts
// one fifth into them are 9, 22 and 32.
QORImage grayPage() {
  // The ink is pure black on white, so the same page can be turned into 1-bit and colour images
  // without moving a blank run.
  QORImage page(120, 40, 8, true);
  for (int y = 10; y < 20; ++y) {
    // These are page columns. Less the zone's left edge 18, the ink covers zone columns 2..6,
    // 17..21, 26..30 and 38..42. In whole numbers the cuts are then 7 + 10 / 5 = 9, 22 + 4 / 5 =
    // 22 and 31 + 7 / 5 = 32. Moving a start changes the offsets expected in nearly all the tests
    // below.
    for (int start : {20, 35, 44, 56}) {
      for (int x = start; x < start + 5; ++x) page.qorSetPixel(x, y, 0);
    }
  }
  return page;
}

// Page columns 18..67 and rows 8..21 take in all the ink and stay clear of the page edges, so -paw
// rewrites this zone instead of copying it.
const char* const kLineZone = "col=\"18\" row=\"8\" width=\"50\" height=\"14\"";

// Alef does not join the letter after it, so the text falls into four PAWs: alef, beh-noon,
// beh-alef, beh. Their three boundaries match the three blank runs between the ink. The blank
// between the words lies at the second boundary, which woffsets counts from 0 as "1 ".
const std::u16string kAlefBehNoonBehAlefBeh = u"\u0627\u0628\u0646 \u0628\u0627\u0628";

// zoneLine is an input text-line zone with the given attributes.
std::string zoneLine(const std::string& attributes) {
  // The id 7 marks a line that was copied: a rewritten zone starts with kZoneOpen instead and
  // loses it.
  return "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"7\" " + attributes + " > </DL_ZONE>";
}

// The page files of these tests describe grayPage's 120 x 40.
std::string pageFile(const std::vector<std::string>& zones) {
  return zftest::pageFile(120, 40, zones);
}

// The tests compare the whole output file with this text, so a missing, extra or misplaced zone
// fails them as a wrong value does.
std::string expectedOutput(const std::vector<std::string>& zones) {
  return zftest::finishedPage(120, 40, zones);
}

// Each case holds an input zone, the line expected for it and the reason. All zones go through one
// run, so the two warnings must come out in the order of the zones.
TEST(PawMode, WritesPawsCutsAndWordBoundaries) {
  // 70 + 50 = 120 is exactly the page width, while the rows end at 25 + 10 = 35, short of 40: only
  // the right edge is reached.
  const std::string edgeZone = zoneLine("col=\"70\" row=\"25\" width=\"50\" height=\"10\" contents=\"" +
                                        utf8(u"\u0627\u0628") + "\"");
  // 30 + 10 = 40 is exactly the page height, while the columns end at 10: only the bottom edge is
  // reached.
  const std::string bottomZone =
      zoneLine("col=\"0\" row=\"30\" width=\"10\" height=\"10\" contents=\"x\"");
  const std::string wordLine = "<DL_ZONE yven_type=\"DL_WORD\" col=\"1\" contents=\"a b\" > </DL_ZONE>";
  // Four PAWs with three boundaries but no blank among them, hence a single word and an empty
  // woffsets.
  const std::string alefs = utf8(u"\u0627\u0627\u0627\u0627");
  // Six words of one PAW each, so that all five cuts, 0 to 4, are also word boundaries.
  const std::string sixBehs = utf8(u"\u0628 \u0628 \u0628 \u0628 \u0628 \u0628");
  // Equal division puts cut k at width * k / parts, rounded down: 50 * 2 / 6 = 16, 4 * 3 / 4 = 3
  // and 48 / 2 = 24. When there are more blank runs than boundaries, the widest ones win: "abc",
  // beh-alef and "12" need two cuts and get 9 and 32, from the runs of 10 and 7 columns, passing
  // over the run of 4 at 22. The column "0018" comes back as "18", because the number is written
  // anew.
  const std::vector<zftest::ZoneCase> kZones = {
      {zoneLine("col=\"0018\" row=\"8\" width=\"50\" height=\"14\" contents=\"" +
                utf8(kAlefBehNoonBehAlefBeh) + "\" status=\"MISSING\" offsets=\"1\""),
       kZoneOpen + "col=\"18\" row=\"8\" width=\"50\" height=\"14\" offsets=\"9,22,32\" contents=\"" +
           utf8(u"\u0627 \u0628\u0646 \u0628\u0627 \u0628") + "\" woffsets=\"1 \" " + kZoneClose,
       "cuts in the blank runs; id, status and old offsets are not kept"},
      {zoneLine(std::string(kLineZone) + " contents=\"" + sixBehs + "\""),
       kZoneOpen + kLineZone + " offsets=\"8,16,25,33,41\" contents=\"" + sixBehs +
           "\" woffsets=\"0 1 2 3 4 \" " + kZoneClose,
       "five boundaries but three blank runs: equal division of 50 into six"},
      {zoneLine("col=\"5\" row=\"30\" width=\"3\" height=\"5\" contents=\"" + alefs + "\""),
       kZoneOpen + "col=\"5\" row=\"30\" width=\"3\" height=\"5\" offsets=\"\" contents=\"" +
           utf8(u"\u0627 \u0627 \u0627 \u0627") + "\" woffsets=\"\" " + kZoneClose,
       "three boundaries in a zone 3 wide: no cuts"},
      {zoneLine("col=\"5\" row=\"30\" width=\"4\" height=\"5\" contents=\"" + alefs + "\""),
       kZoneOpen + "col=\"5\" row=\"30\" width=\"4\" height=\"5\" offsets=\"1,2,3\" contents=\"" +
           utf8(u"\u0627 \u0627 \u0627 \u0627") + "\" woffsets=\"\" " + kZoneClose,
       "three boundaries in a blank zone 4 wide: equal division"},
      {zoneLine(kLineZone),
       kZoneOpen + kLineZone + " offsets=\"\" contents=\"\" woffsets=\"\" " + kZoneClose,
       "no contents"},
      {zoneLine(std::string(kLineZone) + " contents=\"abc" + utf8(u"\u0628\u0627") + "12\""),
       kZoneOpen + kLineZone + " offsets=\"9,32\" contents=\"abc " + utf8(u"\u0628\u0627") +
           " 12\" woffsets=\"0 1 \" " + kZoneClose,
       "Latin and digits next to Arabic are words of their own"},
      {zoneLine(std::string(kLineZone) + " contents=\"" + utf8(u"\u0645\u0646") + "\""),
       kZoneOpen + kLineZone + " offsets=\"\" contents=\"" + utf8(u"\u0645\u0646") +
           "\" woffsets=\"\" " + kZoneClose,
       "one joined PAW: no cut"},
      {edgeZone, edgeZone, "reaching the right edge: copied with a warning"},
      {zoneLine("col=\"71\" row=\"25\" width=\"48\" height=\"14\" contents=\"" +
                utf8(u"\u0627\u0628") + "\""),
       kZoneOpen + "col=\"71\" row=\"25\" width=\"48\" height=\"14\" offsets=\"24\" contents=\"" +
           utf8(u"\u0627 \u0628") + "\" woffsets=\"\" " + kZoneClose,
       "one pixel short of both edges: rewritten"},
      {bottomZone, bottomZone, "reaching the bottom edge: copied with a warning"},
      {wordLine, wordLine, "not a text-line zone: copied"},
  };
  const ModeRun run = zftest::runZoneCases("-paw", grayPage(), "page.bmp", 120, 40, kZones);
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.out, "");
  // The zones that fall back to equal division, or get no cuts at all, leave no message, and
  // neither does the copied DL_WORD line.
  EXPECT_EQ(run.result.err,
            "warning: zone col=70 row=25 width=50 height=10 reaches the edge of the page image "
            "(120 x 40); copied unchanged\n"
            "warning: zone col=0 row=30 width=10 height=10 reaches the edge of the page image "
            "(120 x 40); copied unchanged\n");
}

// The same page in 1, 8 and 24 bits, and under three file name extensions, must give the same
// cuts, since they depend only on where the ink lies.
TEST(PawMode, ReadsEveryDepthAndFormat) {
  const QORImage gray = grayPage();
  const struct {
    const char* name;
    QORImage image;
  } kCases[] = {
      {"page.tif", QORImageConverter::qorByte2Bit(gray, 128)},
      {"page.bmp", gray},
      {"page.ppm", QORImageConverter::qorGray2Color(gray)},
      {"color.bmp", QORImageConverter::qorGray2Color(gray)},
  };
  const std::string in = zoneLine(std::string(kLineZone) + " contents=\"" + utf8(kAlefBehNoonBehAlefBeh) + "\"");
  const std::string out = kZoneOpen + kLineZone + " offsets=\"9,22,32\" contents=\"" +
                          utf8(u"\u0627 \u0628\u0646 \u0628\u0627 \u0628") + "\" woffsets=\"1 \" " + kZoneClose;
  // The expected zone is the same for each image, so the trace of the file name is what tells
  // which one failed.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const ModeRun run = runPageMode("-paw", c.image, c.name, pageFile({in}));
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.output, expectedOutput({out}));
  }
}

// Covers the two differences from -paw: the output has no woffsets, even where the input zone
// carries one, and a zone that touches the page edges is segmented instead of copied. That zone
// ends at 70 + 50 = 120 and 25 + 15 = 40; it is blank, so its one cut is 50 / 2 = 25.
TEST(SolopawMode, SegmentsEveryZoneWithoutWordBoundaries) {
  const std::vector<std::string> in = {
      zoneLine(std::string(kLineZone) + " contents=\"" + utf8(kAlefBehNoonBehAlefBeh) + "\" woffsets=\"1 \""),
      // Touches the right and bottom edges: segmented all the same (blank, so equal division).
      zoneLine("col=\"70\" row=\"25\" width=\"50\" height=\"15\" contents=\"" + utf8(u"\u0627\u0628") + "\""),
      zoneLine(std::string(kLineZone) + " contents=\"" + utf8(u"\u0645\u0646") + "\""),
  };
  const std::vector<std::string> out = {
      kZoneOpen + kLineZone + " offsets=\"9,22,32\" contents=\"" +
          utf8(u"\u0627 \u0628\u0646 \u0628\u0627 \u0628") + "\" " + kZoneClose,
      kZoneOpen + "col=\"70\" row=\"25\" width=\"50\" height=\"15\" offsets=\"25\" contents=\"" +
          utf8(u"\u0627 \u0628") + "\" " + kZoneClose,
      kZoneOpen + kLineZone + " offsets=\"\" contents=\"" + utf8(u"\u0645\u0646") + "\" " + kZoneClose,
  };
  const ModeRun run = runPageMode("-solopaw", QORImageConverter::qorGray2Color(grayPage()), "page.ppm",
                          pageFile(in));
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  // The zone at the page edges brings no warning in this mode.
  EXPECT_EQ(run.result.err, "");
  EXPECT_EQ(run.output, expectedOutput(out));
}

// Runs one zone with the same contents and varying offsets text. Cuts are computed only when the
// attribute is missing or empty; any other text counts as present, even when no number can be read
// from it, and then no cuts are written.
TEST(UpdatepawMode, KeepsExistingCutsAndRebuildsContents) {
  const struct {
    const char* offsets;  // attribute text placed before contents
    const char* kept;
  } kCases[] = {
      {"offsets=\"40,12,75\"", "12,40,75"},  // kept whatever the image shows, sorted
      {"offsets=\"\"", "9,22,32"},           // empty: computed
      {"", "9,22,32"},                       // missing: computed
      {"offsets=\",\"", ""},                 // not empty, but no numbers
      {"offsets=\"  \"", ""},
      {"offsets=\"12,x,40\"", "12"},         // reading stops at the first non-number
      {"offsets=\"12,-1,40\"", "12,40"},     // -1 is skipped
      {"woffsets=\"0 \"", "9,22,32"},        // woffsets is never taken for offsets
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.offsets);
    // The offsets text is placed before contents, so in the last case a plain search for
    // "offsets=" would hit the tail of "woffsets=" and take its 0 as a cut.
    const std::string in = zoneLine(std::string(kLineZone) + " " + c.offsets + " contents=\"" +
                                    utf8(kAlefBehNoonBehAlefBeh) + "\"");
    // The contents are split into the same four PAWs in every case, whether three cuts, two, one
    // or none are kept: the number of cuts is not matched to the text. Nor are cuts held to the
    // zone, as 75 in a zone 50 wide shows.
    const std::string out = kZoneOpen + kLineZone + " offsets=\"" + c.kept + "\" contents=\"" +
                            utf8(u"\u0627 \u0628\u0646 \u0628\u0627 \u0628") + "\" " + kZoneClose;
    const ModeRun run = runPageMode("-updatepaw", grayPage(), "page.bmp", pageFile({in}));
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.output, expectedOutput({out}));
  }
}

// Cuts fall between words here, not between PAWs: the Arabic text that gives three cuts in the PAW
// modes has one gap between its words and gets one cut.
TEST(SegwordMode, CutsBetweenWordsAndKeepsStatus) {
  const struct {
    std::u16string contents;
    const char* status;  // attribute text after contents
    // Blanks at either end are dropped and repeated ones become one, while a tab stays inside its
    // word.
    std::u16string written;
    // One gap takes the widest blank run, 10 columns, and gives 9; two gaps add the run of 7
    // columns and give 9 and 32.
    const char* offsets;
    // The output has a status attribute even when the input zone has none; it is empty then.
    const char* keptStatus;
  } kCases[] = {
      {u"  ab  cd ef ", "status=\"MISSING\"", u"ab cd ef", "9,32", "MISSING"},
      {kAlefBehNoonBehAlefBeh, "", kAlefBehNoonBehAlefBeh, "9", ""},
      {u"\u0645\u0646", "status=\"EXTRA\"", u"\u0645\u0646", "", "EXTRA"},
      {u"   ", "", u"", "", ""},
      {u"ab\tcd", "", u"ab\tcd", "", ""},                      // a tab separates nothing
      {u"\u0628\u0627abc", "", u"\u0628\u0627abc", "", ""},    // no range-based splitting
      {u"ab^cd", "", u"ab cd", "9", ""},                       // a caret counts as a gap
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(utf8(c.contents));
    const std::string in = zoneLine(std::string(kLineZone) + " contents=\"" + utf8(c.contents) +
                                    "\" " + c.status);
    const std::string out = kZoneOpen + kLineZone + " offsets=\"" + c.offsets + "\" contents=\"" +
                            utf8(c.written) + "\" status=\"" + c.keptStatus + "\" " + kZoneClose;
    const ModeRun run = runPageMode("-segword", grayPage(), "page.bmp", pageFile({in}));
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.output, expectedOutput({out}));
  }
}

// In each of the four modes an unreadable image has to end the run with status 1 before an output
// file appears.
TEST(AlignmentModes, FailWithoutOutputOnUnreadablePages) {
  for (const char* mode : {"-paw", "-solopaw", "-updatepaw", "-segword"}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    // "BM" is the signature of a bitmap file, but no usable header follows it, so a check of the
    // first two bytes alone would let this file through.
    writeFile(dir.file("page.bmp"), "BM not really a bitmap");
    writeFile(dir.file("in.xml"), pageFile({zoneLine(kLineZone)}));
    const RunResult r = runProgram(zoneforgeExe(), {mode, "page.bmp", "in.xml", "out.xml"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "cannot read page image: page.bmp (no pixel data, or a depth other than 1, 8 or 24 bits)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.xml")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("temp.xml")));  // failed before any writing
  }
}

// The first run must find both inputs and create the output under their exact names; the second
// must give the image name back unchanged in its error message.
TEST(AlignmentModes, OpenFilesByTheirOwnNames) {
  // Arabic names, and a name that is not UTF-8 at all: each file is opened by its bytes.
  TempDir dir;
  const std::string image = utf8(u"\u0635\u0641\u062D\u0629") + ".bmp";
  // The byte E9 opens a three-byte sequence in UTF-8, and the full stop after it cannot continue
  // one, so converting this name to Unicode and back could lose it.
  const std::string in = "in-\xE9.xml";
  const std::string out = utf8(u"\u0646\u062A\u064A\u062C\u0629") + ".xml";
  ASSERT_TRUE(grayPage().qorSaveImage(dir.file(image).string()));
  writeFile(dir.file(in), pageFile({zoneLine(std::string(kLineZone) + " contents=\"" +
                                             utf8(u"\u0645\u0646") + "\"")}));
  // The contents form one joined PAW, so no cut is expected and the result depends only on the
  // files being found.
  const RunResult r = runProgram(zoneforgeExe(), {"-solopaw", image, in, out}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(dir.file(out)),
            expectedOutput({kZoneOpen + kLineZone + " offsets=\"\" contents=\"" +
                            utf8(u"\u0645\u0646") + "\" " + kZoneClose}));

  // The image is overwritten under the same name, so this run gets as far as opening the file and
  // fails on what it holds.
  writeFile(dir.file(image), "not an image");
  const RunResult bad = runProgram(zoneforgeExe(), {"-paw", image, in, "x.xml"}, dir.path());
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "cannot read page image: " + image +
                         " (no pixel data, or a depth other than 1, 8 or 24 bits)\n");
}

// The cases cover a negative column, a negative width, a negative row, a right end at 100 + 50 =
// 150 beyond 120 and a bottom end at 30 + 14 = 44 beyond 40. Ending exactly on the page edge is
// still inside, as the -solopaw test shows. The -updatepaw zone brings its own offsets, which must
// not spare it the check although its cuts need no image.
TEST(AlignmentModes, FailWithoutOutputOnZonesOutsideThePage) {
  const struct {
    const char* mode;
    const char* rect;
    const char* message;
  } kCases[] = {
      {"-paw", "col=\"-5\" row=\"8\" width=\"50\" height=\"14\"",
       "zone outside the page image: col=-5 row=8 width=50 height=14, page 120 x 40\n"},
      {"-paw", "col=\"18\" row=\"8\" width=\"-3\" height=\"14\"",
       "zone outside the page image: col=18 row=8 width=-3 height=14, page 120 x 40\n"},
      {"-solopaw", "col=\"100\" row=\"8\" width=\"50\" height=\"14\"",
       "zone outside the page image: col=100 row=8 width=50 height=14, page 120 x 40\n"},
      {"-updatepaw", "col=\"18\" row=\"30\" width=\"50\" height=\"14\" offsets=\"3\"",
       "zone outside the page image: col=18 row=30 width=50 height=14, page 120 x 40\n"},
      {"-segword", "col=\"18\" row=\"-1\" width=\"50\" height=\"14\"",
       "zone outside the page image: col=18 row=-1 width=50 height=14, page 120 x 40\n"},
  };
  // Mode and rectangle go into the trace together, because -paw appears twice.
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.rect);
    // The zone in question follows a good one: no partial page may come out.
    const ModeRun run = runPageMode(c.mode, grayPage(), "page.bmp",
                            pageFile({zoneLine(kLineZone), zoneLine(c.rect)}));
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(run.result.err, c.message);
    EXPECT_FALSE(run.outputExists);
  }
}

// The first zone ends at 100 + 20 = 120, so it is copied with a warning; the second starts left of
// the page and ends the run. The order matters: the warning has to be due before the error.
TEST(PawMode, WarningsBeforeAFailingZoneStayOnStandardError) {
  // The -paw warnings are printed even when a later zone ends the run; the cc modes print
  // nothing but the error then (InkAlignmentModes.FailWithoutOutput).
  const ModeRun run = runPageMode(
      "-paw", grayPage(), "page.bmp",
      pageFile({zoneLine("col=\"100\" row=\"0\" width=\"20\" height=\"5\""),
                zoneLine("col=\"-5\" row=\"8\" width=\"50\" height=\"14\"")}));
  EXPECT_EQ(run.result.status, 1);
  // Comparing the full text also fixes the order, warning first and error last, and shows that the
  // error does not replace the warning.
  EXPECT_EQ(run.result.err,
            "warning: zone col=100 row=0 width=20 height=5 reaches the edge of the page image "
            "(120 x 40); copied unchanged\n"
            "zone outside the page image: col=-5 row=8 width=50 height=14, page 120 x 40\n");
  // The zone already handled must not leave a partial page behind.
  EXPECT_FALSE(run.outputExists);
}

}  // namespace
