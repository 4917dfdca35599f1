#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <numbers>
#include <string>
#include <vector>

#include "QORImage.h"
#include "pagefile/zone_polygon.h"
#include "pagetools/lines/block_pitch_choice.h"
#include "pagetools/lines/block_raster.h"
#include "pagetools/lines/chains.h"
#include "pagetools/lines/block_split.h"
#include "pagetools/lines/line_finder.h"
#include "pagetools/lines/line_refit.h"
#include "pagetools/lines/line_repair.h"
#include "pagetools/lines/line_spread.h"
#include "pagetools/lines/line_words.h"
#include "pagetools/lines/lines_page.h"
#include "pagetools/lines/medial_lines.h"
#include "pagetools/lines/page_ink.h"
#include "pagetools/lines/pitch_notes.h"
#include "pagetools/lines/side_notes.h"
#include "pagetools/lines/word_axes.h"

namespace {

// WrittenLine describes a line of pen strokes: its baseline starts at (x, y) and runs `length`
// pixels at `degrees` (negative rises to the right), waving `wave` pixels over 400, its wave
// `shift` pixels further along.
struct WrittenLine {
  double x;
  double y;
  double length;
  double degrees = 0.0;
  double wave = 0.0;
  double shift = 0.0;
};

// Sheet is a white 8-bit page whose ink pixels remember the line that wrote them.
struct Sheet {
  QORImage gray;
  std::vector<int> owner;  // per pixel: 0 for paper, line number + 1 for ink

  Sheet(int width, int height)
      : gray(width, height, 8, true), owner(static_cast<size_t>(width) * height, 0) {}

  void dot(double cx, double cy, double r, int line) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y) {
      for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
        if (x < 0 || y < 0 || x >= gray.head.width || y >= gray.head.height) continue;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
        gray.qorSetPixel(x, y, 0);
        owner[static_cast<size_t>(y) * gray.head.width + x] = line + 1;
      }
    }
  }

  // write draws words along the line: a baseline stroke per word, two upright strokes of 22
  // pixels, a dot 30 pixels above; `reach` adds a stroke from the baseline down that far at
  // the line's middle (a descender).
  void write(const WrittenLine& l, int line, double reach = 0.0) {
    const double a = l.degrees * std::numbers::pi / 180.0;
    auto point = [&](double u, double v, double& x, double& y) {
      v += l.wave * std::sin(2 * std::numbers::pi * (u - l.shift) / 400.0);
      x = l.x + u * std::cos(a) - v * std::sin(a);
      y = l.y + u * std::sin(a) + v * std::cos(a);
    };
    auto stroke = [&](double u0, double v0, double u1, double v1) {
      const int steps = static_cast<int>(std::hypot(u1 - u0, v1 - v0)) + 1;
      for (int i = 0; i <= steps; ++i) {
        double x;
        double y;
        point(u0 + (u1 - u0) * i / steps, v0 + (v1 - v0) * i / steps, x, y);
        dot(x, y, 2.5, line);
      }
    };
    int k = 0;
    for (double u = 0; u < l.length; ++k) {
      const double w = 40 + (k * 17) % 30;
      stroke(u, 0, std::min(u + w, l.length), 0);
      stroke(u + 4, 0, u + 4, -22);
      stroke(u + w / 2, 0, u + w / 2, -22);
      double x;
      double y;
      point(u + w - 8, -30, x, y);
      dot(x, y, 3.5, line);
      u += w + 18;
    }
    if (reach > 0) stroke(l.length / 2, 0, l.length / 2, reach);
  }
};

// inside tells whether the point lies inside the polygon (crossing count).
bool inside(const std::vector<QORPoint>& polygon, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const QORPoint& p = polygon[i];
    const QORPoint& q = polygon[j];
    if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / double(q.y - p.y) + p.x) in = !in;
  }
  return in;
}

// expectEachLineHoldsItsInk checks that found line k holds the ink written as line k and little
// of the others', in an outline the page file's readers keep.
void expectEachLineHoldsItsInk(const Sheet& sheet, const std::vector<FoundLine>& found) {
  const int width = sheet.gray.head.width;
  const int height = sheet.gray.head.height;
  for (size_t k = 0; k < found.size(); ++k) {
    SCOPED_TRACE("line " + std::to_string(k));
    long own = 0;
    long ownInside = 0;
    long othersInside = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int owner = sheet.owner[static_cast<size_t>(y) * width + x];
        if (owner == 0) continue;
        const bool in = inside(found[k].polygon, x + 0.5, y + 0.5);
        if (owner == static_cast<int>(k) + 1) {
          ++own;
          ownInside += in ? 1 : 0;
        } else {
          othersInside += in ? 1 : 0;
        }
      }
    }
    // A split descender leaves part of its stroke to the next line.
    EXPECT_GE(ownInside, own * 97 / 100);
    EXPECT_LE(othersInside, own * 3 / 100);
    EXPECT_GE(found[k].baseline.size(), 2u);
    // The page file's readers keep only an outline that checkPolygon accepts.
    PointList outline;
    for (const QORPoint& p : found[k].polygon) outline.push_back({p.x, p.y});
    EXPECT_EQ(checkPolygon(outline, width, height), "");
  }
}

// textBesideNote gives 13 lines of text 90 pixels apart and, with `note`, a note of 13 lines 64
// apart written 30 to 47 pixels past the text's longest line ends (no gutter). The text's lines
// at least 25 pixels from the note's rows end at 1091 to 1100, those nearer them at 1022 to
// 1031. Every line ends with a whole word, so no dot lies past its end.
std::vector<WrittenLine> textBesideNote(bool note) {
  std::vector<WrittenLine> lines;
  const bool kLong[13] = {true, true, false, false, true, false, true,
                          false, false, true, false, true, true};
  for (int k = 0; k < 13; ++k) {
    lines.push_back({100.0 + (k * 7) % 10, 150.0 + 90 * k, kLong[k] ? 995.0 : 925.0});
  }
  if (note) {
    for (int k = 0; k < 13; ++k) lines.push_back({1130.0 + (k * 7) % 18, 345.0 + 64 * k, 350});
  }
  return lines;
}

// addRidge inks columns 0 to `end` - 1 of `raster` with a ridge 3 cells deep (Gaussian,
// `crest` at its crest) along rowAt(column).
template <class RowAt>
void addRidge(BlockRaster& raster, int end, RowAt rowAt, double crest = 60) {
  for (int column = 0; column < end; ++column) {
    for (int r = 0; r < raster.rows; ++r) {
      const double d = (r - rowAt(column)) / 3.0;
      raster.ink[static_cast<size_t>(r) * raster.columns + column] +=
          static_cast<uint16_t>(std::lround(crest * std::exp(-0.5 * d * d)));
    }
  }
}

}  // namespace

TEST(FindLines, EachDrawnLineIsFoundWithItsInkInItsOwnPolygon) {
  const struct {
    const char* why;
    int width;
    int height;
    std::vector<WrittenLine> lines;  // in reading order
    double reach;                    // descender of the first line
  } kCases[] = {
      {"two lines sloping against each other", 1400, 600,
       {{100, 200, 1150, 3.0}, {100, 400, 1150, -3.0}}, 0},
      {"a wavy pair", 1400, 500, {{100, 180, 1150, 0, 12}, {100, 300, 1150, 0, -12}}, 0},
      {"a descender meeting the next line's upright strokes", 1400, 500,
       {{100, 180, 1150}, {100, 280, 1150}}, 78},
      {"a block turned 40 degrees beside a level block", 1800, 1100,
       {{100, 200, 900}, {100, 310, 900}, {100, 420, 900}, {100, 530, 900},
        {1150, 700, 500, -40}, {1250, 760, 500, -40}, {1350, 820, 500, -40}},
       0},
      {"a single line", 1400, 400, {{100, 200, 1150}}, 0},
      {"the ends of level lines beside a block turned 90 degrees stay with their lines", 1400,
       900,
       {{100, 150, 600}, {100, 220, 600}, {100, 290, 600}, {100, 360, 600}, {100, 430, 600},
        {100, 500, 600}, {1150, 100, 550, 90}, {1080, 100, 550, 90}, {1010, 100, 550, 90},
        {940, 100, 550, 90}, {870, 100, 550, 90}},
       0},
      {"a short note far along the middle line is a line of its own, read first", 1900, 600,
       {{100, 200, 700}, {1550, 310, 130}, {100, 310, 700}, {100, 420, 700}}, 0},
      {"a line on the page's last rows", 1400, 300, {{100, 120, 1150}, {100, 298, 1150}}, 0},
      // The note's lines fall between the text's, 100 pixels apart against 140, beside their
      // ends across a blank of 90 pixels: shared, its lines would go to the text's.
      // The note of the next case before the starts of the text's lines: the text, which runs
      // on above and below it, keeps its block and is read first.
      {"a note of tighter pitch before the starts of the text's lines", 1600, 1300,
       {{600, 150, 900}, {637, 230, 863}, {634, 310, 866}, {631, 390, 869}, {628, 470, 872},
        {625, 550, 875}, {622, 630, 878}, {619, 710, 881}, {616, 790, 884}, {613, 870, 887},
        {610, 950, 890}, {607, 1030, 893}, {604, 1110, 896}, {601, 1190, 899}, {100, 330, 350},
        {119, 390, 350}, {108, 450, 350}, {127, 510, 350}, {116, 570, 350}, {105, 630, 350},
        {124, 690, 350}, {113, 750, 350}, {102, 810, 350}, {121, 870, 350}, {110, 930, 350},
        {129, 990, 350}, {118, 1050, 350}},
       0},
      // The note's lines, 60 pixels apart against the text's 80, start 110 to 139 pixels past
      // the longest of the text's ragged line ends: in one block with them, its lines would be
      // taken by the text's (17 lines found).
      // The note's lines, 60 pixels apart against the text's 80, start 110 to 139 pixels past
      // the longest of the text's ragged line ends: in one block with them, its lines would be
      // taken by the text's (17 lines found).
      {"a note of tighter pitch beside the ends of the text's lines is read after them", 1600,
       1300,
       {{100, 150, 900}, {123, 230, 840}, {146, 310, 820}, {119, 390, 850}, {142, 470, 830},
        {115, 550, 860}, {138, 630, 840}, {111, 710, 870}, {134, 790, 850}, {107, 870, 880},
        {130, 950, 860}, {103, 1030, 890}, {126, 1110, 870}, {149, 1190, 850}, {1110, 330, 350},
        {1129, 390, 350}, {1118, 450, 350}, {1137, 510, 350}, {1126, 570, 350}, {1115, 630, 350},
        {1134, 690, 350}, {1123, 750, 350}, {1112, 810, 350}, {1131, 870, 350}, {1120, 930, 350},
        {1139, 990, 350}, {1128, 1050, 350}},
       0},
      // The note's lines fell into the text's, which stepped down into them (14 lines found).
      {"a note of tighter pitch closer to the ends of the text's lines than a gutter", 1600,
       1400, textBesideNote(true), 0},
      // The note's lines lie 60 pixels apart against the text's 140: taken at the page's
      // pitch, its lines merge in pairs and hold ink two rows thick, and its chains are taken.
      {"an upright note of tight pitch beside the text is chained", 1800, 1100,
       {{100, 150, 700}, {100, 290, 700}, {100, 430, 700}, {100, 570, 700}, {100, 710, 700},
        {100, 850, 700}, {1400, 300, 400, 90}, {1340, 300, 400, 90}, {1280, 300, 400, 90},
        {1220, 300, 400, 90}, {1160, 300, 400, 90}, {1100, 300, 400, 90}},
       0},
      // In one block with the text (its tiles within 15 degrees of the text's), the note's
      // lines went to the text's: 6 lines found.
      {"a note turned 12 degrees beside the ends of the text's lines", 1600, 1000,
       {{100, 250, 800}, {100, 360, 800}, {100, 470, 800}, {100, 580, 800}, {100, 690, 800},
        {980, 300, 450, -12}, {980, 410, 450, -12}, {980, 520, 450, -12}, {980, 630, 450, -12},
        {980, 740, 450, -12}},
       0},
      {"lines waving steeply, each at its own phase", 1400, 1000,
       {{100, 150, 1150, 0, 20, 0}, {100, 290, 1150, 0, 20, 130}, {100, 430, 1150, 0, 20, 260},
        {100, 570, 1150, 0, 20, 50}, {100, 710, 1150, 0, 20, 180}, {100, 850, 1150, 0, 20, 310}},
       0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Sheet sheet(c.width, c.height);
    for (size_t k = 0; k < c.lines.size(); ++k) {
      sheet.write(c.lines[k], static_cast<int>(k), k == 0 ? c.reach : 0.0);
    }
    const std::vector<FoundLine> found = findLines(sheet.gray);
    ASSERT_EQ(found.size(), c.lines.size());
    expectEachLineHoldsItsInk(sheet, found);
  }
}

TEST(LineSpread, CountsTheInkOfBinsSpreadAcrossTheLineBeyondTheLimit) {
  // Bin 0 (u 0 to 10): three pixels on one row. Bin 1: two pixels 10 apart, standard
  // deviation 5; u outside the bins counts in the nearest.
  LineSpread spread(0.0, 10.0, 2);
  spread.add(1.0, 0.0);
  spread.add(2.0, 0.0);
  spread.add(-5.0, 0.0);
  spread.add(12.0, 0.0);
  spread.add(100.0, 10.0);
  const struct {
    const char* why;
    double limit;
    double thick;
  } kCases[] = {
      {"bin 1 beyond the limit", 4.0, 2.0},
      {"a spread equal to the limit is not beyond it", 5.0, 0.0},
      {"pixels on one row are never beyond", 0.0, 2.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(spread.thickInk(c.limit), c.thick);
  }
  EXPECT_EQ(spread.ink(), 5.0);
}

TEST(ChainComponents, EachLineIsOneChainOfItsOwnComponents) {
  const struct {
    const char* why;
    std::vector<WrittenLine> lines;
    // Per chain: the drawn lines its components come from.
    std::set<std::set<int>> expected;
  } kCases[] = {
      {"three level lines, dots and all", {{100, 100, 700}, {100, 170, 700}, {100, 240, 700}},
       {{0}, {1}, {2}}},
      {"lines sloping against each other by 3 degrees",
       {{100, 100, 700, 1.5}, {100, 190, 700, -1.5}}, {{0}, {1}}},
      // 140 pixels (over 3 charSize) between the words: no link across the gap.
      {"a line broken by a wide gap is two chains",
       {{100, 100, 300}, {540, 100, 300}, {100, 170, 740}}, {{0}, {1}, {2}}},
      // The first line's end and the second's start lie 50 pixels apart along the lines,
      // a pitch across: no link.
      {"a line ending where the next one, a pitch below, starts",
       {{100, 100, 300}, {450, 170, 400}}, {{0}, {1}}},
      // The lone word holds less than a quarter of a line's ink.
      {"a lone word beyond a wide gap joins its own line",
       {{100, 100, 600}, {840, 100, 40}, {100, 170, 600}}, {{0, 1}, {2}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Sheet sheet(1000, 340);
    for (size_t k = 0; k < c.lines.size(); ++k) sheet.write(c.lines[k], static_cast<int>(k));
    const PageInk ink = collectPageInk(sheet.gray);
    std::vector<int> members(ink.components.size());
    for (size_t i = 0; i < members.size(); ++i) members[i] = static_cast<int>(i);
    const std::vector<ChainLine> chains = chainComponents(ink, members, 0.0, 70.0);
    std::set<std::set<int>> found;
    for (const ChainLine& chain : chains) {
      std::set<int> owners;
      long long total = 0;
      for (const int index : chain.members) {
        const InkComponent& component = ink.components[static_cast<size_t>(index)];
        const InkRun& run = ink.runs[static_cast<size_t>(component.firstRun)];
        owners.insert(sheet.owner[static_cast<size_t>(run.row) * 1000 + run.start] - 1);
        total += component.ink;
      }
      EXPECT_EQ(chain.ink, total);
      found.insert(owners);
    }
    EXPECT_EQ(chains.size(), c.expected.size());
    EXPECT_EQ(found, c.expected);
  }
}

TEST(ChainComponents, NoMembersNoChainAndMarksAloneOneChain) {
  Sheet sheet(200, 100);
  sheet.dot(50, 50, 3, 0);
  sheet.dot(90, 50, 3, 0);
  sheet.dot(130, 52, 3, 0);
  // Three dots of about 29 pixels, each under half of the page's charSize (9 pixels, three
  // stroke widths of 3): no body, one line of all of them.
  const PageInk ink = collectPageInk(sheet.gray);
  ASSERT_EQ(ink.components.size(), 3u);
  EXPECT_TRUE(chainComponents(ink, {}, 0.0, 30.0).empty());
  const std::vector<ChainLine> chains = chainComponents(ink, {0, 1, 2}, 0.0, 30.0);
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].members, (std::vector<int>{0, 1, 2}));
}

// ruledRaster gives a raster of `lines` level lines `pitch` rows apart, each a Gaussian row
// profile (sigma 4 rows, 100 at its centre) across 40 columns, every other line `offset` rows
// lower.
BlockRaster ruledRaster(int lines, int pitch, double offset) {
  BlockRaster raster;
  raster.columns = 40;
  raster.rows = (lines + 1) * pitch;
  raster.ink.assign(static_cast<size_t>(raster.columns) * raster.rows, 0);
  for (int k = 0; k < lines; ++k) {
    const double centre = pitch / 2.0 + k * pitch + (k % 2 == 1 ? offset : 0.0);
    for (int r = 0; r < raster.rows; ++r) {
      const double d = (r - centre) / 4.0;
      const auto value = static_cast<uint16_t>(std::lround(100 * std::exp(-0.5 * d * d)));
      for (int c = 0; c < raster.columns; ++c) {
        raster.ink[static_cast<size_t>(r) * raster.columns + c] += value;
      }
    }
  }
  return raster;
}

TEST(EstimatePitch, GivesTheDistanceBetweenLines) {
  const struct {
    const char* why;
    int pitch;
    double offset;
    double charCells;
    double expected;
  } kCases[] = {
      {"lines ten letters apart (small letters among tall strokes)", 60, 0, 6, 60},
      // Every other line 3 rows lower: lines two pitches apart match better than neighbours.
      {"lines alternately higher and lower", 30, 3, 12, 30},
      {"evenly ruled lines", 40, 0, 8, 40},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(estimatePitch(ruledRaster(10, c.pitch, c.offset), 1, c.charCells), c.expected);
  }
  EXPECT_EQ(estimatePitch(ruledRaster(1, 60, 0), 1, 6), 15.0);  // no second line: 2.5 letters
}

TEST(PitchAlternatives, GivesTheOtherPeaksWithinOneAndAHalfTimesAndThePagesPitch) {
  // Lines 40 rows apart correlate at lags 40 and 80; with 8 charCells, lags from 8 to 96.
  const BlockRaster ruled = ruledRaster(10, 40, 0);
  const struct {
    const char* why;
    double pitch;
    double pagePitch;
    std::vector<double> expected;
  } kCases[] = {
      {"measured right: 80 lies twice as far", 40, 40, {}},
      {"measured between the peaks: both within 1.5 times", 56, 56, {40, 80}},
      {"the page's pitch where the block took its own", 40, 50, {50}},
      {"the page's pitch already among the peaks", 56, 40, {40, 80}},
      // 40 lies within a tenth of 42: the same spacing.
      {"a peak next to the pitch is no other pitch", 42, 42, {}},
      // 80 is 1.6 times 50; 40 is 0.8 times 50.
      {"a peak past 1.5 times is left out", 50, 50, {40}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(pitchAlternatives(ruled, 8, c.pitch, c.pagePitch), c.expected);
  }
  // Lines 20 rows apart with 22 charCells: the correlation falls from the shortest lag
  // computed, 22, which has no lag below it and is no peak.
  EXPECT_EQ(pitchAlternatives(ruledRaster(10, 20, 0), 22, 30, 30), std::vector<double>{40});
  BlockRaster flat;
  flat.columns = 40;
  flat.rows = 2;
  flat.ink.assign(80, 7);
  EXPECT_EQ(pitchAlternatives(flat, 8, 20, 30), std::vector<double>{30});  // too few rows
}

TEST(PitchCost, PricesEachLineAtALineOfTheReference) {
  const PitchFigures reference{.thick = 100, .ink = 1000, .lines = 5};  // 200 per line
  const struct {
    const char* why;
    PitchFigures f;
    double expected;
  } kCases[] = {
      {"the reference itself", reference, 1100},
      {"one more line removing less than a line's ink of thick ink", {60, 1000, 6}, 1260},
      {"no more lines, no thick ink", {0, 1000, 5}, 1000},
      {"one line fewer at 200 more thick ink ties", {300, 1000, 4}, 1100},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(pitchCost(c.f, reference), c.expected);
  }
  EXPECT_DOUBLE_EQ(pitchCost({40, 10, 3}, {0, 0, 0}), 40);  // a reference without lines
}

TEST(FindMedialLines, FollowsLinesThatWaveAndLeavesAMarkPastTheirEndsAlone) {
  // Three lines 30 cells apart (letters of 8 cells), each a ridge of ink 3 cells deep, waving
  // `amplitude` cells over `period` columns, inked up to column `inkEnd`; `mark` adds a small
  // blot at the raster's last 4 columns, rows 33 to 36, between the first two lines' rows.
  const struct {
    const char* why;
    int columns;
    double period;
    double amplitude;
    int inkEnd;
    bool mark;
    int lastChecked;
  } kCases[] = {
      // Slices of 6 letters sample this wave at one phase: straight lines between their
      // peaks took 6 lines for 3, 70 cells off.
      {"waves of 12 letters", 384, 96, 6, 384, false, 360},
      {"waves of 16 letters, 10 cells high", 384, 128, 10, 384, false, 360},
      // The first line, carried on past its end, took the blot: 14 cells off at the edge.
      {"a mark past the lines' ends", 200, 1, 0, 150, true, 199},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    auto drawnRow = [&](int line, int column) {
      return 20.0 + 30.0 * line + c.amplitude * std::sin(2 * std::numbers::pi * column / c.period);
    };
    BlockRaster raster;
    raster.columns = c.columns;
    raster.rows = 100;
    raster.ink.assign(static_cast<size_t>(raster.columns) * raster.rows, 0);
    for (int line = 0; line < 3; ++line) {
      addRidge(raster, c.inkEnd, [&](int column) { return drawnRow(line, column); });
    }
    if (c.mark) {
      for (int r = 33; r < 37; ++r) {
        for (int column = c.columns - 4; column < c.columns; ++column) {
          raster.ink[static_cast<size_t>(r) * raster.columns + column] = 40;
        }
      }
    }
    const MedialLines medial = findMedialLines(raster, 8, 30);
    ASSERT_EQ(medial.rows.size(), 3u);
    for (int line = 0; line < 3; ++line) {
      double worst = 0.0;
      for (int column = 24; column <= c.lastChecked; ++column) {
        const int drawnColumn = std::min(column, c.inkEnd - 1);
        worst = std::max(worst, std::abs(medial.rows[line][column] - drawnRow(line, drawnColumn)));
      }
      EXPECT_LE(worst, 3.0) << "line " << line;
    }
  }
}

TEST(MergeEmbeddedBlocks, JoinsAPatchOfTheTextButNotANoteOfItsOwn) {
  constexpr double kNote = -40.0 * std::numbers::pi / 180.0;
  // Patch takes the components of line `line` whose box centre lies from x0 to x1.
  struct Patch {
    int line;
    double x0;
    double x1;
  };
  const struct {
    const char* why;
    std::vector<WrittenLine> lines;
    std::vector<Patch> patch;  // the second block, turned kNote
    size_t blocks;             // expected after merging
  } kCases[] = {
      // Line 0 rises to the right: the patch holds its last word, the highest of the page, so
      // it reaches past the span of the text, among which it lies.
      {"a patch among the text's words, holding the top of its highest line",
       {{100, 150, 1150, -0.5}, {100, 290, 1150}, {100, 430, 1150}, {100, 570, 1150}},
       {{0, 1190, 1260}, {3, 650, 750}}, 1},
      {"a patch within the text's span",
       {{100, 150, 1150}, {100, 290, 1150}, {100, 430, 1150}, {100, 570, 1150}},
       {{0, 1000, 1250}, {1, 1000, 1250}, {2, 1000, 1250}}, 1},
      {"a note turned 40 degrees in a gap of the text",
       {{100, 150, 1150}, {100, 290, 1150}, {100, 430, 500}, {100, 570, 500},
        {800, 560, 400, -40}, {840, 620, 400, -40}, {880, 680, 400, -40}},
       {{4, 0, 1600}, {5, 0, 1600}, {6, 0, 1600}}, 2},
      {"a note turned 40 degrees right of the text",
       {{100, 150, 900}, {100, 290, 900}, {100, 430, 900}, {100, 570, 900},
        {1100, 560, 400, -40}, {1140, 620, 400, -40}, {1180, 680, 400, -40}},
       {{4, 0, 1600}, {5, 0, 1600}, {6, 0, 1600}}, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Sheet sheet(1600, 800);
    for (size_t k = 0; k < c.lines.size(); ++k) sheet.write(c.lines[k], static_cast<int>(k));
    const PageInk ink = collectPageInk(sheet.gray);
    std::vector<TextBlock> blocks(2);
    blocks[1].angle = kNote;
    for (size_t i = 0; i < ink.components.size(); ++i) {
      const InkComponent& k = ink.components[i];
      const InkRun& run = ink.runs[static_cast<size_t>(k.firstRun)];
      const int line = sheet.owner[static_cast<size_t>(run.row) * 1600 + run.start] - 1;
      const double x = (k.left + k.right) / 2.0;
      const bool patch = std::any_of(c.patch.begin(), c.patch.end(), [&](const Patch& p) {
        return p.line == line && x >= p.x0 && x <= p.x1;
      });
      blocks[patch ? 1 : 0].members.push_back(static_cast<int>(i));
      blocks[patch ? 1 : 0].ink += k.ink;
    }
    ASSERT_FALSE(blocks[1].members.empty());
    const size_t members = ink.components.size();
    mergeEmbeddedBlocks(ink, blocks);
    ASSERT_EQ(blocks.size(), c.blocks);
    EXPECT_EQ(blocks[0].angle, 0.0);
    if (c.blocks == 1) {
      EXPECT_EQ(blocks[0].members.size(), members);
    }
  }
}

TEST(FindTextBlocks, StackedBlocksOfOneDirectionJoinAcrossALinePitch) {
  // Two pairs of level lines, 100 pixels apart within a pair, the pairs' ink (33 pixels above
  // the baseline to 2.5 below) 294.5 pixels apart: more than the 6 letters (6 x 45) across which
  // stacked blocks join, less than a pitch of 320.
  Sheet sheet(1400, 800);
  const std::vector<WrittenLine> lines = {
      {100, 150, 1150}, {100, 250, 1150}, {100, 580, 1150}, {100, 680, 1150}};
  for (size_t k = 0; k < lines.size(); ++k) sheet.write(lines[k], static_cast<int>(k));
  const PageInk ink = collectPageInk(sheet.gray);
  ASSERT_EQ(ink.charSize, 45);
  EXPECT_EQ(findTextBlocks(ink).size(), 2u);
  const std::vector<TextBlock> joined = findTextBlocks(ink, 320.0);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].members.size(), ink.components.size());
}

TEST(SplitIncoherentBlocks, SplitsOffANoteTurnedFromTheTextButNotLinesSlopingEachTheirWay) {
  const struct {
    const char* why;
    std::vector<WrittenLine> lines;
    size_t noteFrom;  // lines from here on are the note; lines.size(): no note
  } kCases[] = {
      {"a note turned 12 degrees beside the ends of the text's lines",
       {{100, 250, 800}, {100, 360, 800}, {100, 470, 800}, {100, 580, 800}, {100, 690, 800},
        {980, 300, 450, -12}, {980, 410, 450, -12}, {980, 520, 450, -12}, {980, 630, 450, -12},
        {980, 740, 450, -12}},
       5},
      {"lines sloping each their own way by up to 3 degrees",
       {{100, 200, 1300, 3.0}, {100, 330, 1300, -2.0}, {100, 420, 1300, 1.0},
        {100, 560, 1300, -3.0}, {100, 640, 1300, 2.5}, {100, 780, 1300, -1.5}},
       6},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Sheet sheet(1600, 1000);
    for (size_t k = 0; k < c.lines.size(); ++k) sheet.write(c.lines[k], static_cast<int>(k));
    const PageInk ink = collectPageInk(sheet.gray);
    TileDirections tiles;
    std::vector<TextBlock> blocks = findTextBlocks(ink, 110.0, &tiles);
    // The tiles grow within 15 degrees of the first: the note shares the text's block.
    ASSERT_EQ(blocks.size(), 1u);
    splitIncoherentBlocks(ink, tiles, 110.0, blocks);
    const bool note = c.noteFrom < c.lines.size();
    ASSERT_EQ(blocks.size(), note ? 2u : 1u);
    for (size_t b = 0; b < blocks.size(); ++b) {
      SCOPED_TRACE("block " + std::to_string(b));
      // Block 0 (more ink) is the text, block 1 the note.
      for (int index : blocks[b].members) {
        const InkComponent& k = ink.components[static_cast<size_t>(index)];
        const InkRun& run = ink.runs[static_cast<size_t>(k.firstRun)];
        const int line = sheet.owner[static_cast<size_t>(run.row) * 1600 + run.start] - 1;
        EXPECT_EQ(line >= static_cast<int>(c.noteFrom), b == 1) << "line " << line << " at " << (k.left + k.right) / 2 << "," << (k.top + k.bottom) / 2 << " ink " << k.ink;
      }
    }
    if (note) {
      EXPECT_NEAR(blocks[1].angle * 180 / std::numbers::pi, -12.0, 0.5);
    }
  }
}

TEST(TighterNoteMembers, GivesTheNoteButNotTheTextsLineEndsBesideIt) {
  for (const bool note : {true, false}) {
    SCOPED_TRACE(note ? "the text beside a note" : "the text alone");
    const std::vector<WrittenLine> lines = textBesideNote(note);
    Sheet sheet(1600, 1400);
    for (size_t k = 0; k < lines.size(); ++k) sheet.write(lines[k], static_cast<int>(k));
    const PageInk ink = collectPageInk(sheet.gray);
    std::vector<int> members(ink.components.size());
    for (size_t i = 0; i < members.size(); ++i) members[i] = static_cast<int>(i);
    const double cell = std::max(1.0, std::round(ink.charSize / 8.0));
    const BlockFrame frame = makeBlockFrame(ink, members, 0.0, cell);
    const BlockRaster raster = rasterizeBlock(ink, members, frame);
    const double charCells = ink.charSize / cell;
    std::vector<int> found =
        tighterNoteMembers(ink, members, frame, raster, charCells, blockPitch(raster, charCells));
    std::sort(found.begin(), found.end());
    for (int index : members) {
      const InkComponent& k = ink.components[static_cast<size_t>(index)];
      const InkRun& run = ink.runs[static_cast<size_t>(k.firstRun)];
      const int line = sheet.owner[static_cast<size_t>(run.row) * 1600 + run.start] - 1;
      // Lines 13 on are the note's.
      EXPECT_EQ(std::binary_search(found.begin(), found.end(), index), line >= 13)
          << "line " << line << " at " << (k.left + k.right) / 2 << "," << (k.top + k.bottom) / 2;
    }
  }
}

TEST(ProjectionScore, AboveItsMeanTheLinesOfAWindowCutByTheBlockEdgeOutscoreTheEdge) {
  // Level lines four rows thick, six apart, filling the left half of a 41 x 41 window: the
  // block ends at x = 0. Every column holds 27 points, every one of the 27 inked rows 21.
  std::vector<float> points;
  for (int y = -20; y <= 20; ++y) {
    if ((y + 21) % 6 >= 4) continue;
    for (int x = -20; x <= 0; ++x) points.insert(points.end(), {float(x), float(y), 1.0f});
  }
  const double level = 0.0;
  const double upright = std::numbers::pi / 2;
  // Plain squares: 27 rows of 21 (11907) against 21 columns of 27 (15309): the edge wins.
  EXPECT_NEAR(projectionScore(points, level, 1.0), 11907.0, 1e-6);
  EXPECT_NEAR(projectionScore(points, upright, 1.0), 15309.0, 1e-6);
  // Above a mean of sigma half the line pitch, the lines win.
  EXPECT_GT(projectionScore(points, level, 1.0, 3.0), projectionScore(points, upright, 1.0, 3.0));
}

TEST(FindLines, BlankPageHasNoLine) {
  const QORImage blank(800, 600, 8, true);
  EXPECT_TRUE(findLines(blank).empty());
}

TEST(ComposePolygonZoneLine, WritesPolygonAndBaselineAfterTheBoundingBox) {
  const std::u16string expected =
      u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"10\" row=\"5\" width=\"30\" "
      u"height=\"15\" polygon=\"10,5 40,8 38,20 12,18\" baseline=\"38,16 12,15\" offsets=\"\" "
      u"contents=\"\" segmentation=\"word\" > </DL_ZONE>\r\n";
  EXPECT_EQ(composePolygonZoneLine({{10, 5}, {40, 8}, {38, 20}, {12, 18}}, {{38, 16}, {12, 15}},
                                   100, 50),
            expected);
  // A point past the page's edge stays in the outline; the rectangle stops at the edge.
  EXPECT_EQ(composePolygonZoneLine({{10, 5}, {40, 8}, {38, 20}, {12, 18}}, {{38, 16}, {12, 15}},
                                   36, 50),
            u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"10\" row=\"5\" width=\"26\" "
            u"height=\"15\" polygon=\"10,5 40,8 38,20 12,18\" baseline=\"38,16 12,15\" offsets=\"\" "
            u"contents=\"\" segmentation=\"word\" > </DL_ZONE>\r\n");
}

// A row of level lines whose left ends bend up round a corner, turned 40 degrees (the turned
// parts form a block of their own): each bent line is one found line, its ink in its outline.
TEST(FindLines, ARowOfLinesBendingRoundACornerGivesOneLineEach) {
  constexpr int kWidth = 1500;
  constexpr int kHeight = 1200;
  constexpr int kLines = 6;
  Sheet sheet(kWidth, kHeight);
  for (int k = 0; k < kLines; ++k) {
    // The corners lie on a slant, so that the turned parts stay 70 pixels apart across.
    const double cornerX = 700 - 24.0 * k;
    const double y = 600 + 70.0 * k;
    sheet.write({cornerX, y, 1300 - cornerX}, k);
    sheet.write({cornerX - 25, y - 8, 420, -140}, k);
  }
  const std::vector<FoundLine> found = findLines(sheet.gray);
  ASSERT_EQ(found.size(), static_cast<size_t>(kLines));
  expectEachLineHoldsItsInk(sheet, found);
}

TEST(GroupAngle, GivesTheDirectionTheGroupsRowsRunIn) {
  const struct {
    const char* why;
    double degrees;       // the drawn rows' direction, y down
    double blockDegrees;  // the block's, passed in
    double expected;      // the direction returned
  } kCases[] = {
      {"rows turned 20 degrees from a level block", 20.0, 0.0, 20.0},
      {"rows running with their block keep its direction", 0.0, 0.0, 0.0},
      {"upright rows in a level block", 90.0, 0.0, -90.0},
      {"level rows in a block turned 30 degrees", 0.0, 30.0, 0.0},
  };
  const double toRadians = std::numbers::pi / 180.0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Sheet sheet(900, 900);
    // Three rows 70 pixels apart across their direction, about the page's centre.
    const double a = c.degrees * toRadians;
    for (int k = 0; k < 3; ++k) {
      const double across = 70.0 * (k - 1);
      sheet.write({450 - 200 * std::cos(a) - across * std::sin(a),
                   450 - 200 * std::sin(a) + across * std::cos(a), 400, c.degrees},
                  k);
    }
    const PageInk ink = collectPageInk(sheet.gray);
    std::vector<int> members(ink.components.size());
    for (size_t i = 0; i < members.size(); ++i) members[i] = static_cast<int>(i);
    const double cell = std::max(1.0, std::round(ink.charSize / 8.0));
    const double found = groupAngle(ink, members, c.blockDegrees * toRadians, 70.0, cell);
    EXPECT_NEAR(found / toRadians, c.expected, 1.0);
  }
}

TEST(GroupAngle, TooLittleInkKeepsTheBlocksDirection) {
  Sheet sheet(100, 100);
  sheet.dot(50, 50, 1, 0);
  const PageInk ink = collectPageInk(sheet.gray);
  EXPECT_EQ(groupAngle(ink, {}, 0.25, 70.0, 4.0), 0.25);
}

TEST(LineRepair, TakesOneOrTwoMoreLinesHoldingLessThanHalfTheThickInk) {
  EXPECT_TRUE(needsRepair({.thick = 21, .ink = 100}));
  EXPECT_FALSE(needsRepair({.thick = 20, .ink = 100}));
  const struct {
    const char* why;
    size_t lines;
    size_t repairedLines;
    double repairedThick;  // of 100 thick
    bool taken;
  } kCases[] = {
      {"one line into two, thick ink a fifth", 1, 2, 20, true},
      {"one line into three", 1, 3, 49, true},
      {"thick ink halved is not enough", 1, 2, 50, false},
      {"no more lines than before", 1, 1, 0, false},
      {"three more lines cut words apart", 1, 4, 0, false},
      {"three lines with their neighbours into five", 3, 5, 10, true},
      {"three lines into six", 3, 6, 10, false},
      {"three lines into three", 3, 3, 10, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const RepairFigures f{.thick = 100,
                          .ink = 200,
                          .lines = c.lines,
                          .repairedThick = c.repairedThick,
                          .repairedLines = c.repairedLines};
    EXPECT_EQ(takesRepair(f), c.taken);
  }
}

TEST(RefitBands, GivesBackTheWordsTheSeamsHandedToANeighbour) {
  // Three level lines 70 pixels apart; a word is (line, word along it), 19 words of 40 to 69 pixels on each.
  struct Word {
    int line;
    int word;
  };
  const struct {
    const char* why;
    std::vector<Word> handed;  // words whose band starts as `to`
    int to;
    bool between;  // a stroke 51 pixels long 33 pixels below line 0's baseline, in band 0
    bool changed;
  } kCases[] = {
      {"words of the middle line given to the line above go back", {{1, 3}, {1, 7}}, 0, false,
       true},
      {"words of the middle line given to the line below go back", {{1, 3}, {1, 7}}, 2, false,
       true},
      {"words of the bottom line given to the top line go back", {{2, 3}, {2, 7}}, 0, false,
       true},
      // The words' centroids lie about 5 pixels above their baselines: the stroke lies about
      // 38 pixels from line 0's curve and 32 from line 1's, nearer line 1 by less than 0.15
      // pitch (10.5 pixels).
      {"a stroke nearly halfway between two lines stays in its band", {{1, 3}, {1, 7}}, 0, true, true},
      {"every word in its own band: nothing moves", {}, 0, false, false},
      // One word of the 57, about 1.3 % of the bodies' ink, lies off its medial line: too
      // little to refit the block.
      {"one narrow word off its line leaves the block as it is", {{1, 0}}, 0, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Sheet sheet(1600, 340);
    for (int k = 0; k < 3; ++k) sheet.write({100, 100.0 + 70 * k, 1300}, k);
    if (c.between) {
      for (int x = 600; x <= 650; ++x) sheet.dot(x, 133, 2.5, 3);
    }
    const PageInk ink = collectPageInk(sheet.gray);
    std::vector<int> members(ink.components.size());
    std::iota(members.begin(), members.end(), 0);
    // Per member: its drawn line, and its word's index along the line (-1 for a dot).
    std::vector<int> drawn;
    std::vector<int> word(members.size(), -1);
    std::vector<std::vector<std::pair<int, size_t>>> words(4);
    for (size_t m = 0; m < members.size(); ++m) {
      const InkComponent& component = ink.components[m];
      const InkRun& run = ink.runs[static_cast<size_t>(component.firstRun)];
      drawn.push_back(sheet.owner[static_cast<size_t>(run.row) * 1600 + run.start] - 1);
      if (component.right - component.left > 20) {
        words[static_cast<size_t>(drawn.back())].push_back({component.left, m});
      }
    }
    for (auto& line : words) {
      std::sort(line.begin(), line.end());
      for (size_t i = 0; i < line.size(); ++i) word[line[i].second] = static_cast<int>(i);
    }
    std::vector<int> band(members.size());
    std::vector<int> expected(members.size());
    for (size_t m = 0; m < members.size(); ++m) {
      band[m] = expected[m] = drawn[m] == 3 ? 0 : drawn[m];
      for (const Word& w : c.handed) {
        if (drawn[m] == w.line && word[m] == w.word) band[m] = c.to;
      }
    }
    const BlockFrame frame = makeBlockFrame(ink, members, 0.0, 2.0);
    const BlockRaster raster = rasterizeBlock(ink, members, frame);
    MedialLines lines;
    lines.pitch = 35.0;
    for (int k = 0; k < 3; ++k) {
      lines.rows.push_back(std::vector<float>(
          static_cast<size_t>(raster.columns),
          static_cast<float>(frame.row(100.0 + 70 * k - 11.0))));
    }
    const std::vector<int> start = band;
    EXPECT_EQ(refitBands(ink, members, frame, lines, band), c.changed);
    EXPECT_EQ(band, c.changed ? expected : start);
  }
}

TEST(RefitBands, ASingleLineKeepsItsBands) {
  Sheet sheet(400, 200);
  sheet.write({50, 100, 300}, 0);
  const PageInk ink = collectPageInk(sheet.gray);
  std::vector<int> members(ink.components.size());
  std::iota(members.begin(), members.end(), 0);
  const BlockFrame frame = makeBlockFrame(ink, members, 0.0, 2.0);
  MedialLines lines;
  lines.pitch = 35.0;
  // The medial line a pitch above the words: every body lies off it.
  lines.rows.push_back(std::vector<float>(200, static_cast<float>(frame.row(30.0))));
  std::vector<int> band(members.size(), 0);
  EXPECT_FALSE(refitBands(ink, members, frame, lines, band));
  EXPECT_EQ(band, std::vector<int>(members.size(), 0));
}
TEST(JoinCrossingBlocks, APartOfAStackGivenAnotherDirectionJoinsTheBlockItsWordsRunIn) {
  // Three long level lines, the last within a pitch (70 pixels) of the stack below them: six
  // short rows sloping 20 degrees, 70 pixels apart across; with `farNote` three rows of that
  // slope far right of the stack. The stack's
  // words left of x = 300 are block B, turned `partDegrees`; its other words block A (20
  // degrees) where `split`, else B as well; the far note is a block of 20 degrees.
  const struct {
    const char* why;
    double partDegrees;
    bool split;
    bool farNote;
    size_t blocks;          // left after joining
    std::vector<int> from;  // as returned
  } kCases[] = {
      {"the stack's left part, upright, joins the stack", -90.0, true, false, 2, {0, -1}},
      {"a part already running the words' way stays", -20.0, true, false, 3, {}},
      // No block runs within 15 degrees of the words but the level text, 20 degrees off.
      {"the whole stack upright, no block of its words' way", -90.0, false, false, 2, {}},
      {"the block of its words' way more than a pitch off", -90.0, false, true, 3, {}},
  };
  const double toRadians = std::numbers::pi / 180.0;
  const double slope = -20.0 * toRadians;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Sheet sheet(1600, 1000);
    std::vector<WrittenLine> lines = {{100, 100, 1400}, {100, 250, 1400}, {100, 400, 1400}};
    for (int k = 0; k < 6; ++k) {
      lines.push_back({200 - 70 * std::sin(slope) * k, 560 + 70 * std::cos(slope) * k, 240,
                       -20.0});
    }
    if (c.farNote) {
      for (int k = 0; k < 3; ++k) lines.push_back({1200.0, 600.0 + 75 * k, 240, -20.0});
    }
    for (size_t k = 0; k < lines.size(); ++k) sheet.write(lines[k], static_cast<int>(k));
    const PageInk ink = collectPageInk(sheet.gray);
    std::vector<TextBlock> blocks = {{0.0, {}, 0}, {-20.0 * toRadians, {}, 0},
                                     {c.partDegrees * toRadians, {}, 0},
                                     {-20.0 * toRadians, {}, 0}};
    for (size_t i = 0; i < ink.components.size(); ++i) {
      const InkComponent& k = ink.components[i];
      const InkRun& run = ink.runs[static_cast<size_t>(k.firstRun)];
      const int line = sheet.owner[static_cast<size_t>(run.row) * 1600 + run.start] - 1;
      const bool left = (k.left + k.right) / 2 < 300 || !c.split;
      const size_t b = line < 3 ? 0 : line >= 9 ? 3 : left ? 2 : 1;
      blocks[b].members.push_back(static_cast<int>(i));
      blocks[b].ink += k.ink;
    }
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                [](const TextBlock& t) { return t.members.empty(); }),
                 blocks.end());
    const size_t stackMembers = ink.components.size() - blocks[0].members.size() -
                                (c.farNote ? blocks.back().members.size() : 0);
    EXPECT_EQ(joinCrossingBlocks(ink, 70.0, blocks), c.from);
    ASSERT_EQ(blocks.size(), c.blocks);
    if (!c.from.empty()) {
      EXPECT_EQ(blocks[1].members.size(), stackMembers);
      EXPECT_EQ(blocks[1].angle, -20.0 * toRadians);
    }
  }
}

TEST(WordsAcrossLine, GivesTheWordsDirectionOfALineRunningAcrossThemOnly) {
  // Short lines of two words (100 pixels) sloping `wordDegrees`, stacked 70 pixels apart down
  // the page, taken as one found line along `lineDegrees`; the page's slant 0 (the drawn
  // words' bodies lie along their baselines).
  const struct {
    const char* why;
    int lines;
    double wordDegrees;
    double lineDegrees;
    bool across;
  } kCases[] = {
      {"a stack of sloping words taken as an upright line", 5, -20.0, -90.0, true},
      {"a stack of level words taken as an upright line", 4, 0.0, 90.0, true},
      {"the stack taken along its words", 5, -20.0, -20.0, false},
      {"a line turned 25 degrees from its words", 5, -20.0, -45.0, false},
      {"one line of two words: two bodies are too few", 1, -20.0, -90.0, false},
  };
  const double toRadians = std::numbers::pi / 180.0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Sheet sheet(600, 600);
    for (int k = 0; k < c.lines; ++k) {
      sheet.write({200, 100.0 + 70 * k, 100, c.wordDegrees}, k);
    }
    const PageInk ink = collectPageInk(sheet.gray);
    std::vector<int> members(ink.components.size());
    std::iota(members.begin(), members.end(), 0);
    const std::optional<double> words =
        wordsAcrossLine(ink, members, c.lineDegrees * toRadians, 0.0);
    ASSERT_EQ(words.has_value(), c.across);
    if (c.across) {
      EXPECT_NEAR(*words / toRadians, c.wordDegrees, 10.0);
    }
  }
}

TEST(FindLines, NoLineRunsAcrossAStackOfShortLinesBesideAnUprightNote) {
  // Four level lines above an upright note of five lines (70 pixels apart, x = 300 to 580)
  // and, 60 pixels right of it, six short lines of two words each sloping `degrees`, 75
  // pixels apart down the page. The stack's left words fell into the note's block, whose last
  // line ran down through all six.
  const struct {
    const char* why;
    double degrees;
  } kCases[] = {
      {"the stack sloping 30 degrees", -30.0},
      {"the stack sloping 20 degrees", -20.0},
  };
  constexpr int kWidth = 1500;
  constexpr int kStackRows = 6;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Sheet sheet(kWidth, 1300);
    int line = 0;
    for (int k = 0; k < 4; ++k) sheet.write({100, 150.0 + 70 * k, 1200}, line++);
    for (int k = 0; k < 5; ++k) sheet.write({300.0 + 70 * k, 500, 600, 90}, line++);
    const int firstStackRow = line;
    for (int k = 0; k < kStackRows; ++k) {
      sheet.write({640, 560.0 + 75 * k, 100, c.degrees}, line++);
    }
    const std::vector<FoundLine> found = findLines(sheet.gray);
    // Per found line, the stack rows of which it holds more than a tenth of the ink.
    std::vector<long> rowInk(kStackRows, 0);
    std::vector<std::vector<long>> held(found.size(), std::vector<long>(kStackRows, 0));
    for (int y = 450; y < 1000; ++y) {
      for (int x = 550; x < 800; ++x) {
        const int row = sheet.owner[static_cast<size_t>(y) * kWidth + x] - 1 - firstStackRow;
        if (row < 0 || row >= kStackRows) continue;
        ++rowInk[static_cast<size_t>(row)];
        for (size_t f = 0; f < found.size(); ++f) {
          if (inside(found[f].polygon, x + 0.5, y + 0.5)) ++held[f][static_cast<size_t>(row)];
        }
      }
    }
    for (size_t f = 0; f < found.size(); ++f) {
      int rows = 0;
      for (int r = 0; r < kStackRows; ++r) {
        rows += held[f][static_cast<size_t>(r)] * 10 > rowInk[static_cast<size_t>(r)] ? 1 : 0;
      }
      EXPECT_LE(rows, 1) << "found line " << f;
    }
  }
}

TEST(FindMedialLines, ALineEndingBesideSlopingNeighboursIsCarriedOnBesideThem) {
  // Lines 30 cells apart (letters of 8 cells), each a ridge of ink 3 cells deep rising
  // `rise` cells per 100 columns; the first line's ink ends at column 150, the others run on
  // to the raster's edge. Run on level past its end, the first line lay only 15 cells above
  // the second by column 260 for a rise of 12, and its band took the second's upper half.
  const struct {
    const char* why;
    double rise;
    int lines;
  } kCases[] = {
      {"level lines", 0, 3},
      {"lines rising 12 cells per 100", 12, 3},
      {"two lines rising 12 cells per 100", 12, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    auto drawnRow = [&](int line, int column) { return 60.0 + 30.0 * line - c.rise * column / 100; };
    BlockRaster raster;
    raster.columns = 300;
    raster.rows = 140;
    raster.ink.assign(static_cast<size_t>(raster.columns) * raster.rows, 0);
    for (int line = 0; line < c.lines; ++line) {
      addRidge(raster, line == 0 ? 150 : raster.columns,
               [&](int column) { return drawnRow(line, column); });
    }
    const MedialLines medial = findMedialLines(raster, 8, 30);
    ASSERT_EQ(medial.rows.size(), static_cast<size_t>(c.lines));
    for (int column = 180; column < raster.columns; column += 40) {
      EXPECT_NEAR(medial.rows[1][column] - medial.rows[0][column], 30.0, 3.0) << column;
    }
  }
}

TEST(FindMedialLines, FollowsLinesFanningOutFasterThanOneStepsReach) {
  // Four lines 30 cells apart (letters of 8 cells), level up to column 170 and then sloping
  // 0.21 cells per column more than the line above (the first rising 0.04): the last line
  // moves about 9.5 cells per step of 16 columns, past the 9 (0.3 pitch) a line may move in a
  // step. Each line matched to its nearest peak alone, the last two lost their rows and 6
  // lines were found, the third stepping into the fourth's row.
  BlockRaster raster;
  raster.columns = 320;
  raster.rows = 240;
  raster.ink.assign(static_cast<size_t>(raster.columns) * raster.rows, 0);
  auto drawnRow = [](int line, int column) {
    return 40.0 + 30.0 * line + (0.21 * line - 0.04) * std::max(0, column - 170);
  };
  for (int line = 0; line < 4; ++line) {
    addRidge(raster, raster.columns, [&](int column) { return drawnRow(line, column); });
  }
  const MedialLines medial = findMedialLines(raster, 8, 30);
  ASSERT_EQ(medial.rows.size(), 4u);
  for (int line = 0; line < 4; ++line) {
    double worst = 0.0;
    for (int column = 24; column < raster.columns - 24; ++column) {
      worst = std::max(worst, std::abs(medial.rows[line][column] - drawnRow(line, column)));
    }
    EXPECT_LE(worst, 3.0) << "line " << line;
  }
}

TEST(FindMedialLines, ALineWhosePeakMergesIntoAClosingNeighboursKeepsItsRow) {
  // A faint level line at row 60 and a line twice as dark below it, from row 100 rising 0.1
  // cells per column, both inked to the raster's edge: past column 150 the faint line's peak
  // is lost in the dark one's, yet its ink goes on. Carried on beside the dark line, it left
  // its own row, 17 cells above it at the edge.
  BlockRaster raster;
  raster.columns = 320;
  raster.rows = 160;
  raster.ink.assign(static_cast<size_t>(raster.columns) * raster.rows, 0);
  addRidge(raster, raster.columns, [](int) { return 60.0; }, 30);
  addRidge(raster, raster.columns, [](int column) { return 100.0 - 0.1 * column; });
  const MedialLines medial = findMedialLines(raster, 8, 30);
  ASSERT_EQ(medial.rows.size(), 2u);
  for (int column = 24; column < raster.columns - 24; column += 8) {
    EXPECT_NEAR(medial.rows[0][column], 60.0, 3.0) << column;
    EXPECT_NEAR(medial.rows[1][column], 100.0 - 0.1 * column, 3.0) << column;
  }
}
