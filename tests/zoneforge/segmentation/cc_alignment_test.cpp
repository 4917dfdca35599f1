// The ink-group alignment on small synthetic lines: bodies are an upright stroke on a two-row
// baseline (rows 6 and 7), marks are 2 x 2 dots. B is one beh, so "BB" is a PAW of two letters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "QORImage.h"
#include "image_fixtures.h"
#include "segmentation/cc_alignment.h"
#include "segmentation/cc_zone.h"
#include "segmentation/ink_across.h"

namespace {

// Beh joins on both sides, so repeating it lengthens one PAW instead of starting another. Each beh
// weighs 1.0 in pawWidthWeight, so these three strings stand for expected widths in the ratio 1 :
// 2 : 3, which is what the alignment compares with the drawn bodies.
const std::u16string kB = u"\u0628";
const std::u16string kBB = u"\u0628\u0628";
const std::u16string kBBB = u"\u0628\u0628\u0628";

// Boundary k lies between PAW k and PAW k + 1, so three PAWs give {0, 1}, and one PAW or none
// gives an empty list.
std::vector<int> allBoundaries(size_t paws) {
  std::vector<int> boundaries;
  // The test adds to k instead of subtracting from `paws`: the count is unsigned, so paws - 1
  // would wrap to a huge number for the zone without text.
  for (size_t k = 0; k + 1 < paws; ++k) boundaries.push_back(static_cast<int>(k));
  return boundaries;
}

// Each row pairs a drawn line with its PAWs and states the outcome in full: where the cuts fall,
// and whether they come from the alignment or from a fallback. Moving a single '#' can change a
// blank run or a body's share of the ink, so the column numbers in `why` and `cuts` must be worked
// out again with the drawing.
TEST(CcAlignment, CutsFollowTheInk) {
  const struct {
    const char* why;
    QORImage image;
    // The text runs right to left, so the first PAW belongs to the rightmost ink. With {kBBB, kB}
    // on three bodies, the first PAW takes the two on the right and the second the one on the
    // left.
    std::vector<std::u16string> paws;
    std::vector<int> boundaries;  // empty: every PAW boundary
    // Columns fall from right to left in the aligned rows, as in {21, 12}. A blank run of even
    // length is cut at the left of its two middle columns: 13..18 gives 15 and 11..14 gives 12.
    // The fallback rows divide the width equally and list their columns rising instead: 32 * 1 / 3
    // = 10 and 32 * 2 / 3 = 21, both rounded down.
    std::vector<int> cuts;        // reading order
    // Empty when the alignment itself placed the cuts; otherwise the exact reason text, which is
    // compared word for word.
    std::string fallback;
  } kCases[] = {
      {"two bodies: the middle of the blank run 13..18",
       imageFromRows({"................................",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...##########......##########...",
                      "...##########......##########...",
                      "................................",
                      "................................"}),
       {kBB, kBB}, {}, {15}, ""},
      {"a dot above overhanging to the left, one below overhanging to the right: only 13 and 16 "
       "are blank, and only at 16 is neither dot cut off its body",
       imageFromRows({"................................",
                      "...........##..............##...",
                      "...........##....##........##...",
                      "...........##....##........##...",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...##########......##########...",
                      "...##########......##########...",
                      "..............##................",
                      "..............##................"}),
       {kBB, kBB}, {}, {16}, ""},
      {"touching PAWs: one body, cut at the thin neck (15, 16) nearest the expected middle 15.5",
       imageFromRows({"................................",
                      ".............##............##...",
                      ".............##............##...",
                      ".............##............##...",
                      ".............##............##...",
                      ".............##............##...",
                      "...############..############...",
                      "...##########################...",
                      "................................",
                      "................................"}),
       {kBB, kBB}, {}, {15}, ""},
      {"a broken stroke: the two right pieces, one column apart, are one PAW",
       imageFromRows({"................................",
                      "...........##......##......##...",
                      "...........##......##......##...",
                      "...........##......##......##...",
                      "...........##......##......##...",
                      "...........##......##......##...",
                      "...##########....####.#######...",
                      "...##########....####.#######...",
                      "................................",
                      "................................"}),
       {kBB, kBB}, {}, {14}, ""},
      {"a tail under the next PAW: no blank column; 15 cuts the least ink off either side",
       imageFromRows({"................................",
                      ".............##............##...",
                      ".............##............##...",
                      ".............##............##...",
                      ".............##............##...",
                      ".............##............##...",
                      "...############..############...",
                      "...############..############...",
                      ".................##.............",
                      "......#############.............",
                      "......#############.............",
                      "................................"}),
       {kBB, kBB}, {}, {15}, ""},
      {"more PAWs than bodies: the right body holds two, cut at its neck",
       imageFromRows({"................................",
                      ".........##.......##.......##...",
                      ".........##.......##.......##...",
                      ".........##.......##.......##...",
                      ".........##.......##.......##...",
                      ".........##.......##.......##...",
                      "...########...######..#######...",
                      "...########...###############...",
                      "................................",
                      "................................"}),
       {kBB, kBB, kBB}, {}, {21, 12}, ""},
      {"word cuts only: the same line with the boundary after PAW 1 alone",
       imageFromRows({"................................",
                      ".........##.......##.......##...",
                      ".........##.......##.......##...",
                      ".........##.......##.......##...",
                      ".........##.......##.......##...",
                      ".........##.......##.......##...",
                      "...########...######..#######...",
                      "...########...###############...",
                      "................................",
                      "................................"}),
       {kBB, kBB, kBB}, {1}, {12}, ""},
      {"fewer PAWs than bodies: the wide first PAW takes the two right bodies",
       imageFromRows({"................................",
                      "........##........##.......##...",
                      "........##........##.......##...",
                      "........##........##.......##...",
                      "........##........##.......##...",
                      "........##........##.......##...",
                      "...#######...#######..#######...",
                      "...#######...#######..#######...",
                      "................................",
                      "................................"}),
       {kBBB, kB}, {}, {11}, ""},
      {"a faded alef, short of the band and clear of every body, is a PAW of its own",
       imageFromRows({"...............##...............",
                      ".........##....##..........##...",
                      ".........##....##..........##...",
                      ".........##....##..........##...",
                      ".........##....##..........##...",
                      ".........##................##...",
                      "...########.........#########...",
                      "...########.........#########...",
                      "...##...........................",
                      "...##...........................",
                      "...##...........................",
                      "...##...........................",
                      "................................"}),
       {kBB, u"\u0627", kBB}, {}, {18, 12}, ""},
      {"a lone hamza on the band, clear of every body, is a PAW of its own",
       imageFromRows({"................................",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...##########..##...#########...",
                      "...##########..##...#########...",
                      "................................",
                      "................................"}),
       {kBB, u"\u0621", kBB}, {}, {18, 13}, ""},
      {"equal widths: the inkier body holds the two PAWs, cut near its middle",
       imageFromRows({"................................",
                      ".............##............##...",
                      ".............##............##...",
                      ".............##............##...",
                      ".............##..############...",
                      ".............##..############...",
                      ".............##..############...",
                      "...############..############...",
                      "................................",
                      "................................"}),
       {kB, kB, kB}, {}, {22, 15}, ""},
      {"an empty zone: the column-profile finder divides the width into three",
       imageFromRows({"................................",
                      "................................",
                      "................................"}),
       {kBB, kBB, kBB}, {}, {10, 21}, "no ink to align"},
      {"a zone without text: no cuts",
       imageFromRows({"...##.....",
                      "...##.....",
                      "...##....."}),
       {}, {}, {}, "no text to align"},
      {"20 PAWs cannot share 2 bodies (8 at most each): equal division into 20",
       imageFromRows({"................................",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...........##..............##...",
                      "...##########......##########...",
                      "...##########......##########...",
                      "................................",
                      "................................"}),
       std::vector<std::u16string>(20, kB), {},
       {1, 3, 4, 6, 8, 9, 11, 12, 14, 16, 17, 19, 20, 22, 24, 25, 27, 28, 30},
       "20 PAWs cannot be aligned with 2 ink groups"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // The zone is the whole image, so the expected cuts can be read directly as columns of the
    // drawing.
    const ZoneRect rect{0, 0, c.image.head.width, c.image.head.height};
    // An empty list is shorthand for all boundaries, so a row cannot use it to ask for no cuts at
    // all. The row without text still gets none, because allBoundaries(0) is empty.
    const std::vector<int> boundaries =
        c.boundaries.empty() ? allBoundaries(c.paws.size()) : c.boundaries;
    const CcZoneCuts result = cutZoneByInk(c.image, rect, c.paws, boundaries);
    EXPECT_EQ(result.cuts, c.cuts);
    EXPECT_EQ(result.fallback, c.fallback);
    // A score of exactly 0 is reserved for zones that fell back, and an aligned zone must stay
    // above it. A caller comparing scores with a minimum can therefore treat both kinds alike.
    if (c.fallback.empty()) {
      EXPECT_GT(result.score, 0.0);
      EXPECT_LE(result.score, 1.0);
    } else {
      EXPECT_EQ(result.score, 0.0);
    }
  }
}

// The limit of 8 that makes 20 PAWs on 2 bodies fall back does not apply when either side has a
// single member: one PAW may own 10 groups, and one group may hold 12 PAWs. Both halves must
// therefore finish without a fallback reason.
TEST(CcAlignment, OnePawTakesAnyNumberOfGroupsAndOneGroupAnyNumberOfPaws) {
  // Ten upright strokes, three columns apart: one PAW takes all of them, beyond the 8 of a
  // step.
  std::vector<std::string> rows(8, std::string(64, '.'));
  // Stroke k covers columns 3 + 6k to 5 + 6k, so the last one ends at 59, inside the 64 columns.
  // Replacing three characters by three keeps each row at its length.
  for (int k = 0; k < 10; ++k) {
    for (int y = 1; y < 8; ++y) rows[y].replace(3 + 6 * k, 3, "###");
  }
  const QORImage strokes = imageFromRows(rows);
  const ZoneRect whole{0, 0, strokes.head.width, strokes.head.height};
  CcZoneCuts result = cutZoneByInk(strokes, whole, {kBBB}, {});
  // With no boundary requested the cut list is empty whatever happens, so it is this check that
  // shows the ten strokes were really aligned.
  EXPECT_EQ(result.fallback, "");
  EXPECT_TRUE(result.cuts.empty());

  // One long body: twelve PAWs share it, each cut inside it, right to left.
  const QORImage bar = imageFromRows({"................................................",
                                      "..............................................#.",
                                      "..............................................#.",
                                      ".##############################################.",
                                      ".##############################################.",
                                      "................................................"});
  const std::vector<std::u16string> paws(12, kB);
  result = cutZoneByInk(bar, ZoneRect{0, 0, bar.head.width, bar.head.height}, paws,
                        allBoundaries(paws.size()));
  EXPECT_TRUE(result.fallback.empty());
  // An assertion that stops the test, because front() and back() below are undefined on an empty
  // vector. Twelve PAWs have eleven boundaries between them.
  ASSERT_EQ(result.cuts.size(), 11u);
  // Walking the list backwards must give rising columns, so the cuts run right to left. Equal
  // neighbours would pass this check too.
  EXPECT_TRUE(std::is_sorted(result.cuts.rbegin(), result.cuts.rend()));
  // The bar's ink covers columns 1 to 46. The last cut must lie right of 1 and the first left of
  // 46, so no cut falls on an end column of the body or outside it.
  EXPECT_GT(result.cuts.back(), 1);
  EXPECT_LT(result.cuts.front(), 46);
}

TEST(CcAlignment, ZoneInsideALargerPageInEveryDepth) {
  // The "gap" line at col 5, row 3 of a 1-bit and a 24-bit page: cuts stay relative to the
  // zone, and the colour page reads as the 1-bit one.
  const std::vector<QORImage> pages = [] {
    // The named list keeps its strings alive until the lambda returns, so both pages are built
    // from the same rows and differ in depth alone.
    const std::initializer_list<std::string> rows = {
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "................##..............##......",
        "................##..............##......",
        "................##..............##......",
        "................##..............##......",
        "................##..............##......",
        "........##########......##########......",
        "........##########......##########......",
        "........................................",
        "........................................"};
    std::vector<QORImage> both;
    both.push_back(bitImageFromRows(rows));
    both.push_back(colorImageFromRows(rows));
    return both;
  }();
  for (const QORImage& page : pages) {
    SCOPED_TRACE(page.head.bitsPerPixel);
    // On the page the blank run is columns 18..23. Less the zone's col of 5 that is 13..18, the
    // same run as in the first case of CutsFollowTheInk, and so the same cut at 15. A cut given in
    // page columns would be 20.
    const CcZoneCuts result = cutZoneByInk(page, ZoneRect{5, 3, 32, 10}, {kBB, kBB}, {0});
    EXPECT_EQ(result.cuts, std::vector<int>{15});
    EXPECT_TRUE(result.fallback.empty());
    // Col 20 plus width 32 reaches 52 on a page 40 columns wide. Such a zone is refused with an
    // exception; it is neither clipped to the page nor handed to the fallback.
    EXPECT_THROW(cutZoneByInk(page, ZoneRect{20, 3, 32, 10}, {kBB, kBB}, {0}),
                 std::runtime_error);
  }
}

// The weight is a sum over the letters with a floor of 0.4. Beh counts 1.0 and a noon that ends
// the PAW 1.5, so beh + noon is 2.5, while noon + beh is 1.0 + 1.0 = 2.0. The marks in the fifth
// row add nothing to their beh.
TEST(CcAlignment, PawWidthWeight) {
  const struct {
    std::u16string paw;
    double weight;
  } kCases[] = {
      {u"\u0627", 0.4},                 // alef is narrow
      {u"\u0628\u0628", 2.0},
      {u"\u0628\u0646", 2.5},           // a final noon ends in a wide bowl
      {u"\u0646\u0628", 2.0},           // a noon that does not end the PAW is not wide
      {u"\u0628\u064E\u0651", 1.0},     // fatha and shadda take no width
      {u"", 0.4},                       // the least weight
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.paw.size()));
    // Weights are sums of decimal fractions, so the comparison allows the few last-place units of
    // rounding that exact equality would reject.
    EXPECT_DOUBLE_EQ(pawWidthWeight(c.paw), c.weight);
  }
}

// A caret separates PAWs inside a word and a space separates words. The result holds the index of
// each word's last PAW, except for the final word, which has no boundary after it. In "ab^c de"
// the PAWs are ab, c and de, numbered 0 to 2, and the first word ends with PAW 1.
TEST(CcAlignment, WordEndsOfMarkedText) {
  const struct {
    std::u16string marked;
    std::vector<int> ends;
  } kCases[] = {
      {u"ab^c de", {1}},
      {u"a b c", {0, 1}},
      {u"a^^b c", {2}},  // a run of carets leaves an empty PAW, as splitAtSpaces does
      {u"ab^c", {}},
      {u"", {}},
  };
  for (const auto& c : kCases) {
    // Copying the 16-bit units into chars keeps the text readable only because every case is plain
    // ASCII.
    SCOPED_TRACE(std::string(c.marked.begin(), c.marked.end()));
    EXPECT_EQ(wordEndsOf(c.marked), c.ends);
  }
}

// Four reports yield three lines, as a confident zone says nothing and a failed one speaks twice.
// The order of the lines follows the order of the calls.
TEST(CcAlignment, NoticesNameTheZoneOnceForEachReason) {
  Notices notices;
  // Four different values, so a swapped pair of fields would show in the expected text.
  const ZoneRect rect{1, 2, 30, 4};
  reportCcZone(rect, CcZoneCuts{{}, 0.9, "", {}}, 0.5, notices);
  reportCcZone(rect, CcZoneCuts{{}, 0.4951, "", {}}, 0.5, notices);  // written as 0.50: not below
  // Together with the call before it this pins the comparison to the two decimals that are
  // printed: 0.4951 reads as 0.50 and passes, 0.4949 reads as 0.49 and is reported. No notice can
  // then claim that 0.50 is below 0.50.
  reportCcZone(rect, CcZoneCuts{{}, 0.4949, "", {}}, 0.5, notices);
  // A zone that fell back has score 0, so it gives its reason first and then also fails the
  // minimum score.
  reportCcZone(rect, CcZoneCuts{{}, 0.0, "no ink to align", {}}, 0.5, notices);
  EXPECT_EQ(notices.lines,
            (std::vector<std::string>{
                "zone col=1 row=2 width=30 height=4: alignment score 0.49 below 0.50",
                "zone col=1 row=2 width=30 height=4: no ink to align; cuts from the column profile",
                "zone col=1 row=2 width=30 height=4: alignment score 0.00 below 0.50"}));
  // The value 0.875 is exact in binary, so this is a true tie between 0.87 and 0.88, not one
  // tipped by representation error.
  EXPECT_EQ(formatScore(0.875), u"0.88");
  EXPECT_EQ(formatScore(1.0), u"1.00");
}

// lineOfBodies draws bodies right to left on a 10-row line, each a baseline stroke (rows 6 and
// 7) of the given width with a five-row upright at its right end, and `gaps[k]` blank columns
// after body k. A negative width draws a blob of -width columns over rows 4..7 instead.
QORImage lineOfBodies(const std::vector<int>& widths, const std::vector<int>& gaps) {
  // The 6 is a blank margin of 3 columns on each side. For widths {12, 12} and gaps {2} the line
  // is 6 + 24 + 2 = 32 columns wide.
  int total = 6;
  for (size_t k = 0; k < widths.size(); ++k) {
    // The list of gaps may be one shorter than the list of bodies, since nothing follows the last
    // one; a missing gap counts as 0 here and again when `right` moves on.
    total += std::abs(widths[k]) + (k < gaps.size() ? gaps[k] : 0);
  }
  std::vector<std::string> rows(10, std::string(total, '.'));
  // `right` is the last ink column of the body about to be drawn. In the 32-column example it
  // starts at 28, so the first body covers 17..28 and the second 3..14, with 15 and 16 blank
  // between them.
  int right = total - 4;
  for (size_t k = 0; k < widths.size(); ++k) {
    const int w = std::abs(widths[k]);
    const int left = right - w + 1;
    for (int y = widths[k] < 0 ? 4 : 6; y < 8; ++y) rows[y].replace(left, w, std::string(w, '#'));
    if (widths[k] > 0) {
      // The upright is two columns wide whatever the body's width, so a positive width needs to be
      // at least 2 or the stroke would spill into the gap on its left.
      for (int y = 1; y < 6; ++y) rows[y].replace(right - 1, 2, "##");
    }
    // With a gap of 0 the next body starts in the adjoining column, so the shared baseline rows
    // join the two into one piece of ink. The cases with touching PAWs depend on that.
    right = left - 1 - (k < gaps.size() ? gaps[k] : 0);
  }
  return imageFromRows(rows);
}

// Three things lower a cut's confidence in these rows: other alignments that would place it
// elsewhere, strokes it has to cross, and a word end sitting in a gap narrower than the line's
// word gap. The cases start from a clean line and bring these in step by step, so a changed score
// points to the rule that moved.
TEST(CcAlignment, EachCutHasAConfidence) {
  const std::u16string kAlef = u"\u0627";
  const struct {
    const char* why;
    // Widths are chosen at 6 columns per unit of weight, so 12, 6 and 18 fit kBB, kB and kBBB
    // exactly, and 3 is close to the 2.4 of an alef. A row that departs from this does so to
    // create doubt.
    std::vector<int> widths;  // bodies, right to left
    std::vector<int> gaps;
    std::vector<std::u16string> paws;
    std::vector<int> wordEnds;   // PAWs that end a word
    // One entry fewer than there are PAWs, whatever the number of bodies: six PAWs on five bodies
    // still have five scores.
    std::vector<double> scores;  // per PAW boundary in reading order, to one decimal
  } kCases[] = {
      {"a clean line: every cut confident", {12, 12, 6, 18, 12}, {6, 6, 6, 6},
       {kBB, kBB, kB, kBBB, kBB}, {}, {1.0, 1.0, 1.0, 1.0}},
      {"a blob halfway between the second and third bodies may end either: two equally good "
       "places give that cut alone half the paths",
       {12, 12, -3, 12}, {4, 4, 4}, {kBB, kBB, kBB}, {}, {1.0, 0.5}},
      {"the text of the next row without its extra PAW: every cut confident", {3, 12, 6, 18, 6},
       {6, 6, 6, 6}, {kAlef, kBB, kB, kBBB, kB}, {}, {1.0, 1.0, 1.0, 1.0}},
      {"a PAW too many after the third: the cuts from there lose confidence, least the one "
       "that splits the body holding two (0.5 of its share of about 0.4, through one stroke); "
       "the last cut, where widths agree again, keeps it",
       {3, 12, 6, 18, 6}, {6, 6, 6, 6}, {kAlef, kBB, kB, kB, kBBB, kB}, {},
       {1.0, 0.7, 0.4, 0.2, 1.0}},
      {"two touching PAWs, one body: every alignment cuts inside it, and the cut column near "
       "the middle holds the two-row baseline, one stroke: 0.5 of the whole share",
       {12, 12}, {0}, {kBB, kBB}, {}, {0.5}},
      {"the same body with a four-row blob where the PAWs meet: the cut crosses two strokes, "
       "0.3 of the whole share",
       {12, -6, 12}, {0, 0}, {kBB, kBB}, {}, {0.3}},
      {"two words, the widest gap between them: the line's word gap is (12 + 4) / 2 = 8 and "
       "the word end's 12 columns keep all",
       {12, 12, 12, 12}, {4, 12, 4}, {kBB, kBB, kBB, kBB}, {1}, {1.0, 1.0, 1.0}},
      {"the same text on a line whose widest gap lies inside the first word: the word end in "
       "a 4-column gap keeps 4 / 8 of its confidence, the cuts inside the words all",
       {12, 12, 12, 12}, {12, 4, 4}, {kBB, kBB, kBB, kBB}, {1}, {1.0, 0.5, 1.0}},
      {"a word end in a gap no narrower than the others: the word gap (4 + 4) / 2 is its own",
       {12, 12, 12, 12}, {4, 4, 4}, {kBB, kBB, kBB, kBB}, {1}, {1.0, 1.0, 1.0}},
      {"four word ends, three of them in 4-column gaps while three cuts inside words have 12: "
       "the word gap is (12 + 4) / 2 = 8, and the two narrow ends beyond the one a shifted "
       "stretch explains are half the word ends, so narrow ends keep 0.5 + 0.75 * 2 / 4 = 0.875",
       {12, 12, 12, 12, 12, 12, 12, 12}, {4, 4, 4, 12, 12, 12, 12},
       {kBB, kBB, kBB, kBB, kBB, kBB, kBB, kBB}, {0, 1, 2, 3},
       {0.9, 0.9, 0.9, 1.0, 1.0, 1.0, 1.0}},
      {"the same line with one narrow word end in four, which a shift explains: it keeps 4 / 8",
       {12, 12, 12, 12, 12, 12, 12, 12}, {4, 4, 4, 12, 12, 12, 12},
       {kBB, kBB, kBB, kBB, kBB, kBB, kBB, kBB}, {0, 3, 4, 5},
       {0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
      {"every cut a word end: nothing to compare its gap with, all kept",
       {12, 12, 12}, {12, 4}, {kBB, kBB, kBB}, {0, 1}, {1.0, 1.0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const QORImage image = lineOfBodies(c.widths, c.gaps);
    const ZoneRect rect{0, 0, image.head.width, image.head.height};
    std::vector<double> weights;
    // The alignment sees only expected widths, not letters, so the text matters here solely
    // through its weights.
    for (const std::u16string& paw : c.paws) weights.push_back(pawWidthWeight(paw));
    // The two stages are called directly here, without cutZoneByInk, so the scores under test come
    // from the alignment alone and no fallback can stand in for it.
    const CcAlignment result = alignPawsToInk(findInkGroups(image, rect), weights, c.wordEnds);
    ASSERT_TRUE(result.aligned);
    std::vector<double> rounded;
    // Dividing a whole number by 10 gives the same double as the decimal literal in the table,
    // which is what lets the vectors be compared exactly. The 0.875 of the narrow word ends
    // becomes round(8.75) / 10 = 0.9.
    for (double score : result.cutScores) rounded.push_back(std::round(score * 10) / 10);
    EXPECT_EQ(rounded, c.scores);
    // A line is only as good as its weakest cut. The minimum is one of the scores unchanged, so
    // exact equality holds, and each case has at least two PAWs, hence a score to take it from.
    EXPECT_EQ(result.score, *std::min_element(result.cutScores.begin(), result.cutScores.end()));
  }
}

TEST(CcAlignment, CutsOnASlopedLineReadTheInkAlongTheCut) {
  // Two bodies of 12 columns drawn level, as the strip straightened along the baseline holds
  // them; the left body's upright (columns 13, 14, rows 1..7) borders the gap. The baseline runs
  // through row 8 near the gap with slope -1/8 or +1/8. There a pixel's column moves by one
  // along the baseline once it lies 4.5 rows or more from it, so the drawn cut at column x reads
  // rows 1..3 from column x - 1 (slope -1/8) or x + 1 (slope +1/8), and rows 4..7 from x.
  const PointList kFalling = {{32, 6}, {0, 10}};  // row 8.06 at column 15, 7.94 at column 16
  // The rows quoted beside both baselines are taken at the middle of the column: for column 15
  // this one gives 10 - (32 - 15.5) / 8 = 7.94, and the falling one 6 + 16.5 / 8 = 8.06.
  const PointList kRising = {{32, 10}, {0, 6}};   // row 7.94 at column 15, 8.06 at column 16
  const struct {
    const char* why;
    int gap;             // blank columns between the bodies
    PointList baseline;  // empty: a level line
    // The same column in all rows: the slope changes how far the cut is trusted, not where it is
    // placed.
    int cut;
    double score;  // to one decimal
  } kCases[] = {
      {"a level line: the blank run 15, 16, cut at its left column, confident", 2, {}, 15, 1.0},
      {"slope +1/8: the cut's top rows come from column 16, blank: confident", 2, kRising, 15,
       1.0},
      {"slope -1/8: the cut's top rows come from the upright in column 14, while the cut at 16 "
       "reads 15 and 16, blank: the gap along the baseline lies beside it, 0.3 of its share",
       2, kFalling, 15, 0.3},
      {"slope -1/8 with a one-column gap: the cut at 15 crosses the upright, but so do those at "
       "14 (reading 13) and 16 (its own baseline stroke): no clear cut beside it, confident",
       1, kFalling, 15, 1.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // The ink is drawn level even for the sloped cases, and only the baseline passed along tells
    // them apart. With a gap of 1 the right body starts at column 16 and leaves 15 as the single
    // blank column.
    const QORImage image = lineOfBodies({12, 12}, {c.gap});
    const ZoneRect rect{0, 0, image.head.width, image.head.height};
    // One entry per zone column, all zero, so no column of the drawing is displaced and its rows
    // can be read as drawn.
    const std::vector<int> shift(static_cast<size_t>(rect.width), 0);
    // Built in the loop body so that it outlives the call that receives its address. For an empty
    // baseline a null pointer is passed in its place, which makes the first case a level line.
    const BaselineSlant slant(c.baseline, 0, 0, shift);
    const CcZoneCuts result = cutZoneByInk(image, rect, {kBB, kBB}, {0}, {},
                                           c.baseline.empty() ? nullptr : &slant);
    EXPECT_EQ(result.cuts, std::vector<int>{c.cut});
    // Stops the test before index 0 is read from a list that might be empty.
    ASSERT_EQ(result.cutScores.size(), 1u);
    EXPECT_EQ(std::round(result.cutScores[0] * 10) / 10, c.score);
  }
}

}  // namespace
