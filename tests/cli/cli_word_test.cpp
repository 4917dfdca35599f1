// End-to-end runs of the word and zone-geometry modes -word, -splitword, -shrink and -refine on
// synthetic pages: ink blobs on white in 1-bit, 8-bit and colour files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QORImage.h"
#include "cli_harness.h"
#include "image_fixtures.h"
#include "page_fixtures.h"
#include "three_blob_page.h"

namespace {

using zftest::kBom;
using zftest::finishedPage;
using zftest::kZoneOpen;
using zftest::runPageMode;
using zftest::ModeRun;
using zftest::pageFile;
using zftest::readFile;
using zftest::runProgram;
using zftest::RunResult;
using zftest::TempDir;
using zftest::writeFile;
using zftest::zoneforgeExe;

// Arabic words and PAWs as UTF-8 bytes.
const std::string kBehAlef = "\xD8\xA8\xD8\xA7";  // U+0628 U+0627
const std::string kLam = "\xD9\x84";              // U+0644
const std::string kMeemNoon = "\xD9\x85\xD9\x86";  // U+0645 U+0646
const std::string kSeen = "\xD8\xB3";             // U+0633
const std::string kKaf = "\xD9\x83";              // U+0643

// Cuts count from the zone's left edge: with col 2, offsets 7 and 15 are page columns 9 and 17.
// The number in woffsets counts the pieces from the right, starting at 0, and names the last piece
// of a word. So "1" puts pieces 0 and 1 into the first word and splits at column 9. Each word is
// then fitted to its ink, and a cut left inside it is measured anew: 17 - 12 = 5.
TEST(WordMode, SplitsAnnotatedLinesIntoWords) {
  const std::string threePaws =
      kZoneOpen + "col=\"2\" row=\"1\" width=\"24\" height=\"6\" offsets=\"7,15\" contents=\"" +
      kBehAlef + " " + kLam + " " + kMeemNoon + "\" woffsets=\"1 \" > </DL_ZONE>";
  // Latin text is shared out from the other end. The right-hand word is still written first, but
  // it receives the last text, "cd", and the left-hand one "ab".
  const std::string latin = kZoneOpen +
                            "col=\"2\" row=\"1\" width=\"16\" height=\"6\" offsets=\"7\" "
                            "contents=\"ab cd\" woffsets=\"0 \" > </DL_ZONE>";
  // With an empty woffsets there is no word boundary, so the line comes out exactly as it went in:
  // not fitted to its ink, and with both cuts in place.
  const std::string oneWord = kZoneOpen +
                              "col=\"2\" row=\"1\" width=\"24\" height=\"6\" offsets=\"7,15\" "
                              "contents=\"" + kMeemNoon + "\" woffsets=\"\" > </DL_ZONE>";
  // The cut at 30 lies beyond the zone's width of 24. Such a line is copied unchanged and without
  // a message, and the run still succeeds.
  const std::string badCut = kZoneOpen +
                             "col=\"2\" row=\"1\" width=\"24\" height=\"6\" offsets=\"7,30\" "
                             "contents=\"a b c\" woffsets=\"1 \" > </DL_ZONE>";
  // A zone of another type passes through untouched and keeps its place among the lines around it.
  const std::string other = "<DL_ZONE yven_type=\"DL_WORD\" col=\"1\" > </DL_ZONE>";
  const ModeRun run = runPageMode("-word", threeBlobPage(bitImageFromRows), "page.bmp",
                              pageFile(30, 8, {threePaws, other, latin, oneWord, badCut}));
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.err, "");
  EXPECT_EQ(run.output,
            finishedPage(
                30, 8,
                {kZoneOpen + "col=\"12\" row=\"2\" width=\"12\" height=\"4\" offsets=\"5\" contents=\"" +
                     kBehAlef + " " + kLam + "\" > </DL_ZONE>",
                 kZoneOpen + "col=\"4\" row=\"2\" width=\"4\" height=\"3\" offsets=\"\" contents=\"" +
                     kMeemNoon + "\" > </DL_ZONE>",
                 other,
                 kZoneOpen + "col=\"12\" row=\"3\" width=\"4\" height=\"3\" offsets=\"\" "
                         "contents=\"cd\" > </DL_ZONE>",
                 kZoneOpen + "col=\"4\" row=\"2\" width=\"4\" height=\"3\" offsets=\"\" "
                         "contents=\"ab\" > </DL_ZONE>",
                 oneWord, badCut}));
}

// A colour page of 30 x 16 with two text lines: at rows 1-6 two blobs (page columns 4-7 and
// 19-23), at rows 9-14 three blobs (columns 4-7, 12-15 and 19-23).
QORImage twoLinePage() {
  // The ink stands at rows 2-5 and 10-13, one row inside the zones that cover rows 1-6 and 9-14. A
  // word fitted to its ink therefore differs from its line in row and height as well as in column
  // and width.
  return colorImageFromRows({
      "..............................",
      "..............................",
      "....####...........#####......",
      "....####...........#####......",
      "....####...........#####......",
      "...................#####......",
      "..............................",
      "..............................",
      "..............................",
      "..............................",
      "....####...........#####......",
      "....####....####...#####......",
      "....####....####...#####......",
      "............####...#####......",
      "..............................",
      "..............................",
  });
}

// The -segword lines of the two-line page, the lower one first in the file.
const std::string kTopLine = kZoneOpen + "col=\"2\" row=\"1\" width=\"24\" height=\"6\" offsets=\"11\" "
                                     "contents=\"" + kBehAlef + " " + kMeemNoon +
                             "\" status=\"DONE\" > </DL_ZONE>";
// This line has no status, unlike the top one. Its words show that numbering then writes status=""
// and does not leave the attribute out.
const std::string kBottomLine = kZoneOpen + "col=\"2\" row=\"9\" width=\"24\" height=\"6\" "
                                        "offsets=\"7,15\" contents=\"" + kLam + " " + kSeen +
                                " " + kKaf + "\" > </DL_ZONE>";

// splitZone is a zone line as -splitword composes it, with `numbering` after offsets="".
std::string splitZone(const std::string& geometry, const std::string& word,
                      const std::string& numbering = "") {
  // The order differs from the input lines: contents comes before offsets, and there is no space
  // before the closing bracket. The tests compare whole files, so both details matter.
  return kZoneOpen + geometry + " contents=\"" + word + "\" offsets=\"\"" + numbering + "> </DL_ZONE>";
}

// The numbers run from right to left: kTop1 is the right-hand blob of its line and kBottom3 the
// left-hand one. Each box is the blob's own extent, for example columns 19-23 and rows 2-5 give
// width 5 and height 4.
const std::string kTop1 = "col=\"19\" row=\"2\" width=\"5\" height=\"4\"";
const std::string kTop2 = "col=\"4\" row=\"2\" width=\"4\" height=\"3\"";
const std::string kBottom1 = "col=\"19\" row=\"10\" width=\"5\" height=\"4\"";
const std::string kBottom2 = "col=\"12\" row=\"11\" width=\"4\" height=\"3\"";
const std::string kBottom3 = "col=\"4\" row=\"10\" width=\"4\" height=\"3\"";

// numbered is the id (set in place of "None") and the attributes added after offsets="".
std::string numbered(std::string zone, int id, const std::string& status, int next) {
  // The 9 is the length of id="None". The zone must contain that text: otherwise find returns npos
  // and replace throws std::out_of_range.
  zone.replace(zone.find("id=\"None\""), 9, "id=\"" + std::to_string(id) + "\"");
  std::string added = " status=\"" + status + "\"";
  // A next of 0 stands for the last zone of the chain, which gets no nextZoneID attribute.
  if (next > 0) added += " nextZoneID=\"" + std::to_string(next) + "\"";
  // Searching from the end finds the closing bracket of the opening tag, so the added attributes
  // become the last ones in it.
  zone.insert(zone.rfind("> </DL_ZONE>"), added);
  return zone;
}

// The lower line comes first in the file, yet the words of the upper line come out first in all
// four cases. The ids count from 1 over the whole page, and the chain runs on from one line into
// the next: the last word of the top line, 2, points to 3. With -readorderLR the words of each
// line change places, but each keeps its own box and text. Without an order the words come from
// right to left, their ids stay "None", and neither status nor nextZoneID is added.
TEST(SplitwordMode, NumbersTheWordsOfThePageInReadingOrder) {
  const std::string page = pageFile(30, 16, {kBottomLine, kTopLine});
  const std::string top1 = splitZone(kTop1, kBehAlef), top2 = splitZone(kTop2, kMeemNoon);
  const std::string bottom1 = splitZone(kBottom1, kLam), bottom2 = splitZone(kBottom2, kSeen),
                    bottom3 = splitZone(kBottom3, kKaf);
  const struct {
    std::vector<std::string> extra;
    std::vector<std::string> zones;
  } kCases[] = {
      {{"-readorderRL"},
       {numbered(top1, 1, "DONE", 2), numbered(top2, 2, "DONE", 3), numbered(bottom1, 3, "", 4),
        numbered(bottom2, 4, "", 5), numbered(bottom3, 5, "", 0)}},
      {{"-readorderLR"},
       {numbered(top2, 1, "DONE", 2), numbered(top1, 2, "DONE", 3), numbered(bottom3, 3, "", 4),
        numbered(bottom2, 4, "", 5), numbered(bottom1, 5, "", 0)}},
      {{}, {top1, top2, bottom1, bottom2, bottom3}},
      {{"-other"}, {top1, top2, bottom1, bottom2, bottom3}},  // not a reading order
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.extra.empty() ? "no order" : c.extra[0]);
    // The extra arguments are the only difference between the cases; page image and zone file are
    // the same each time.
    const ModeRun run = runPageMode("-splitword", twoLinePage(), "page.ppm", page, c.extra);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.output, finishedPage(30, 16, c.zones));
  }
  // The composed form, spelled out once.
  EXPECT_EQ(numbered(top1, 1, "DONE", 2),
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"1\" segmentation=\"word\" col=\"19\" "
            "row=\"2\" width=\"5\" height=\"4\" contents=\"" + kBehAlef +
                "\" offsets=\"\" status=\"DONE\" nextZoneID=\"2\"> </DL_ZONE>");
}

// The text has two words, but without cuts there is nowhere to split, so the zone keeps its box
// and is not fitted to the ink at columns 4-23. It still takes part in the numbering: it gets id 1
// and an empty status, and as the last zone it has no nextZoneID.
TEST(SplitwordMode, NumbersZonesItKeepsWhole) {
  const std::string noCuts = "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"2\" row=\"1\" "
                             "width=\"24\" height=\"6\" offsets=\"\" contents=\"a b\" > </DL_ZONE>";
  const ModeRun run =
      runPageMode("-splitword", twoLinePage(), "page.ppm", pageFile(30, 16, {noCuts}), {"-readorderRL"});
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.output,
            finishedPage(30, 16,
                           {"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"1\" col=\"2\" row=\"1\" "
                            "width=\"24\" height=\"6\" offsets=\"\" contents=\"a b\" "
                            "status=\"\" > </DL_ZONE>"}));
}

// The zone at (1, 1) of size 9 x 9 closes in on the ink at columns and rows 4-6, which makes it
// (4, 4) of size 3 x 3. Its offsets value of 2 is not measured anew, although it meant page column
// 3 before and means column 6 afterwards.
TEST(ShrinkMode, FitsZonesToTheirInk) {
  // 20 x 12, 8-bit, ink only at columns 4-6, rows 4-6.
  const QORImage page = imageFromRows({
      "....................", "....................", "....................",
      "....................", "....###.............", "....#.#.............",
      "....###.............", "....................", "....................",
      "....................", "....................", "....................",
  });
  const std::string zone = "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"3\" ";
  const std::string tail = " offsets=\"2\" contents=\"x\" > </DL_ZONE>";
  const std::string missing =
      zone + "col=\"1\" row=\"1\" width=\"9\" height=\"9\" status=\"MISSING\"" + tail;
  // The sum 11 + 9 = 20 equals the page width. The last case below, 12 + 5 = 17, stays clear of
  // that edge, so it is processed and its numbers lose their leading zeros.
  const std::string atEdge = zone + "col=\"11\" row=\"1\" width=\"9\" height=\"9\"" + tail;
  const ModeRun run = zftest::runZoneCases(
      "-shrink", page, "page.bmp", 20, 12,
      {{zone + "col=\"1\" row=\"1\" width=\"9\" height=\"9\"" + tail,
        zone + "col=\"4\" row=\"4\" width=\"3\" height=\"3\"" + tail,
        "fitted to the ink, the cuts kept as they are"},
       {missing, missing, "a missing zone is left"},
       {zone + "col=\"1\" row=\"1\" width=\"9\" height=\"9\" status=\"DONE\"" + tail,
        zone + "col=\"4\" row=\"4\" width=\"3\" height=\"3\" status=\"DONE\"" + tail,
        "any other status is fitted"},
       {zone + "row=\"1\" width=\"9\" height=\"9\"" + tail,
        zone + "row=\"4\" width=\"3\" height=\"3\"" + tail,
        "col reads as 0 and is not added"},
       {atEdge, atEdge, "reaching the right edge: left"},
       {zone + "col=\"012\" row=\"1\" width=\"5\" height=\"05\"" + tail,
        zone + "col=\"12\" row=\"1\" width=\"5\" height=\"5\"" + tail,
        "blank: the same numbers, written anew"}});
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.err, "");
}

// A colour page of 80 x 60: two PAWs at columns 22-39 and 44-55, rows 32-37, and a letter
// joined to the second that rises to row 15, 15 rows above the zone (20, 30, 40, 10).
QORImage refinePage() {
  // The shapes are drawn in 8 bits first, and then only the ink pixels are copied to the colour
  // page. Everything else relies on the new image being white.
  QORImage page(80, 60, 8, true);
  auto ink = [&page](int x, int y, int width, int height) {
    for (int j = y; j < y + height; ++j) {
      for (int i = x; i < x + width; ++i) page.qorSetPixel(i, j, 0);
    }
  };
  ink(22, 32, 18, 6);
  ink(44, 32, 12, 6);
  // Rows 15-32 overlap the second PAW in row 32 only. That one shared row makes the tall stroke
  // part of the same connected shape, which is what lets the zone grow upwards to it.
  ink(50, 15, 2, 18);
  std::vector<std::string> rows = rowsOf(page);
  QORImage color(80, 60, 24, true);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      if (rows[y][x] == '#') color.qorSetColorPixel(x, y, 0, 0, 0);
    }
  }
  return color;
}

// One pixel of margin on each side turns the ink at columns 22-55 and rows 15-37 into columns
// 21-56 and rows 14-38, hence width 36 and height 25. The cut is then counted from the new left
// edge: column 40 less 21 is 19. A zone marked MISSING is neither grown nor given contents.
TEST(RefineMode, GrowsZonesToTheirLettersAndMovesCutsOffTheInk) {
  const std::string zone = "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"7\" ";
  const std::string missing = zone +
                              "col=\"20\" row=\"30\" width=\"40\" height=\"10\" offsets=\"15\" "
                              "status=\"MISSING\" > </DL_ZONE>";
  const ModeRun run = zftest::runZoneCases(
      "-refine", refinePage(), "page.ppm", 80, 60,
      {{zone + "col=\"20\" row=\"30\" width=\"40\" height=\"10\" offsets=\"15\" contents=\"x\" "
               "status=\"DONE\" > </DL_ZONE>",
        zone + "col=\"21\" row=\"14\" width=\"36\" height=\"25\" offsets=\"19\" "
               "contents=\"x\" status=\"DONE\" > </DL_ZONE>",
        // Grown to row 15, shrunk to the ink (columns 22-55, rows 15-37) plus one pixel.
        "the cut at page column 35 (on ink) moves to the gap at column 40, 19 from col 21"},
       {zone + "col=\"20\" row=\"30\" width=\"40\" height=\"10\" contents=\"x\" > </DL_ZONE>",
        zone + "col=\"21\" row=\"14\" width=\"36\" height=\"25\" contents=\"x\" > "
               "</DL_ZONE>",
        "no offsets: none added"},
       {missing, missing, "a missing zone is left"},
       {zone + "col=\"0\" row=\"0\" width=\"10\" height=\"5\" offsets=\"3\" > </DL_ZONE>",
        zone + "col=\"0\" row=\"0\" width=\"11\" height=\"6\" offsets=\"3\" > </DL_ZONE>",
        "blank, at the page corner: measured from column and row 1, it gains the one-pixel "
        "margin down to 0 and never reads before the page"}});
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.err, "");
}

// The output already holds an earlier result, which must survive the failed run. The modes
// therefore have to read the page image before they open the output file for writing. The zone
// file itself is valid and empty, so the image is the only cause of the failure.
TEST(WordAndGeometryModes, FailWithoutOutputOnUnreadablePages) {
  for (const char* mode : {"-word", "-splitword", "-shrink", "-refine"}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    writeFile(dir.file("page.bmp"), "not an image");
    writeFile(dir.file("in.xml"), pageFile(30, 8, {}));
    writeFile(dir.file("out.xml"), "earlier result");
    const RunResult r =
        runProgram(zoneforgeExe(), {mode, "page.bmp", "in.xml", "out.xml"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "cannot read page image: page.bmp (no pixel data, or a depth other than 1, 8 or 24 bits)\n");
    EXPECT_EQ(readFile(dir.file("out.xml")), "earlier result");
  }
  // A page image that does not exist at all, for the modes the dispatcher does not check.
  for (const char* mode : {"-shrink", "-refine"}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    writeFile(dir.file("in.xml"), pageFile(30, 8, {}));
    const RunResult r =
        runProgram(zoneforgeExe(), {mode, "missing.bmp", "in.xml", "out.xml"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "cannot read page image: missing.bmp (no pixel data, or a depth other than 1, 8 or 24 bits)\n");
    // With no earlier file in place, the check is that the failed run does not leave an empty one
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.xml")));
  }
}

// The wide zone ends at 10 + 24 = 34 on a page of 30 columns, the negative one starts at -1, and
// the last one starts at 35, wholly off the page. For -shrink the zone crosses the left edge,
// since one that reaches the right edge is left as it is and not reported. The message repeats the
// zone's numbers and the page size, so the faulty zone can be found in the file.
TEST(WordAndGeometryModes, FailWithoutOutputOnZonesOutsideThePage) {
  // The page is 30 x 8; each zone reaches past its right edge (or before its left edge).
  const std::string wide = kZoneOpen + "col=\"10\" row=\"1\" width=\"24\" height=\"6\" offsets=\"7\" "
                                   "contents=\"a b\" woffsets=\"0 \" > </DL_ZONE>";
  const std::string negative = kZoneOpen + "col=\"-1\" row=\"1\" width=\"5\" height=\"6\" "
                                       "offsets=\"7\" contents=\"a b\" > </DL_ZONE>";
  const std::string beyond = kZoneOpen + "col=\"35\" row=\"1\" width=\"5\" height=\"6\" "
                                     "offsets=\"\" contents=\"a\" > </DL_ZONE>";
  const std::string kPage = ", page 30 x 8\n";
  const struct {
    const char* mode;
    std::string zone;
    std::string err;
  } kCases[] = {
      {"-word", wide, "zone outside the page image: col=10 row=1 width=24 height=6" + kPage},
      {"-splitword", wide, "zone outside the page image: col=10 row=1 width=24 height=6" + kPage},
      {"-shrink", negative, "zone outside the page image: col=-1 row=1 width=5 height=6" + kPage},
      // The rectangle named is the grown one, which here keeps the zone's own edges.
      {"-refine", beyond, "zone outside the page image: col=35 row=1 width=5 height=6" + kPage},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    TempDir dir;
    // The image is a valid page here, unlike in the test before, so the runs get as far as the
    // zones.
    ASSERT_TRUE(threeBlobPage(bitImageFromRows).qorSaveImage(dir.file("page.bmp").string()));
    writeFile(dir.file("in.xml"), pageFile(30, 8, {c.zone}));
    writeFile(dir.file("out.xml"), "earlier result");
    const RunResult r =
        runProgram(zoneforgeExe(), {c.mode, "page.bmp", "in.xml", "out.xml"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    // A zone outside the page ends the run without touching the earlier output, even though the
    // page image and the zone file were both read.
    EXPECT_EQ(readFile(dir.file("out.xml")), "earlier result");
  }
}

}  // namespace
