#include "pagetools/lines/line_finder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

#include "QORImage.h"
#include "pagetools/lines/block_pitch_choice.h"
#include "pagetools/lines/block_raster.h"
#include "pagetools/lines/block_sections.h"
#include "pagetools/lines/chains.h"
#include "pagetools/lines/block_split.h"
#include "pagetools/lines/gutters.h"
#include "pagetools/lines/line_joins.h"
#include "pagetools/lines/line_outline.h"
#include "pagetools/lines/line_refit.h"
#include "pagetools/lines/line_repair.h"
#include "pagetools/lines/line_spread.h"
#include "pagetools/lines/line_strays.h"
#include "pagetools/lines/line_words.h"
#include "pagetools/lines/medial_lines.h"
#include "pagetools/lines/page_ink.h"
#include "pagetools/lines/pitch_notes.h"
#include "pagetools/lines/seams.h"
#include "pagetools/lines/side_notes.h"
#include "pagetools/lines/word_axes.h"

namespace {

constexpr double kCellsPerChar = 8.0;
constexpr double kSplitPitches = 1.2;
constexpr double kSplitShare = 0.25;
constexpr double kTwinDistance = 0.5;
constexpr double kSmallestLineShare = 1.0 / 4.0;
constexpr double kBinPitches = 0.25;
constexpr double kPitchSpread = 1.5;
constexpr double kLineGapChars = 8.0;
constexpr double kShortestPieceChars = 2.0;
// Where marks make charSize small beside the letters, a mark far along a line is no note.
constexpr double kShortestPiecePitches = 0.5;
// A line whose ink, in a bin of a pitch along it, spreads across it by more than kThickPitches
// (standard deviation) holds two rows there. A block whose lines hold more than
// kIncoherentShare of their ink so takes its chains' lines where those hold less than
// kChainedThickShare times as much.
constexpr double kThickPitches = 0.35;
constexpr double kIncoherentShare = 0.2;
constexpr double kChainedThickShare = 0.2;
// A long block cut into sections of their own directions (blockSections) takes their lines
// where those hold less than kSectionThickShare times its own thick ink.
constexpr double kSectionThickShare = 0.3;

// Bands gives, per column, the seams' rows top to bottom.
struct Bands {
  // Seam i parts line i from line i + 1, so n lines have n - 1 seams and bands 0 to n - 1.
  std::vector<std::vector<float>> seams;

  // bandAt counts the seams above `row` at `column`, by halving while the seams keep their
  // order there, which they do unless two medial lines cross.
  int bandAt(int column, double row) const {
    int low = 0;
    int high = static_cast<int>(seams.size());
    while (low < high) {
      const int middle = (low + high) / 2;
      // The comparison is strict, so a row exactly on a seam belongs to the band above it. With
      // seams at 10, 20 and 30, row 20 gives band 1 and row 25 gives band 2; without seams the
      // answer is 0.
      if (seams[static_cast<size_t>(middle)][column] < row) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }
};

// makeBands finds the seams between neighbouring medial lines; `energy` is the block's raster
// after blurEnergy.
Bands makeBands(const BlockRaster& energy, const MedialLines& lines) {
  Bands bands;
  for (size_t i = 0; i + 1 < lines.rows.size(); ++i) {
    bands.seams.push_back(findSeam(energy, lines.rows[i], lines.rows[i + 1]));
  }
  return bands;
}

// BlockLines is the outcome of one block: the band each pixel of each member goes to.
struct Assignment {
  std::vector<int> band;   // per member: its band, or -1 when split pixel by pixel
  // Ink pixels credited to each line; a component that is not split credits its whole ink to one
  // line, including pixels lying in other bands.
  std::vector<int64_t> lineInk;
};

// Counts each member's pixels per band, then decides between one band and a split. lineCount must
// be the number of seams plus one, because bandAt's result indexes counts directly.
Assignment assign(const PageInk& ink, const std::vector<int>& members, const BlockFrame& frame,
                  const Bands& bands, double pitch, size_t lineCount) {
  Assignment result;
  result.lineInk.assign(lineCount, 0);
  std::vector<int64_t> counts(lineCount);
  for (int index : members) {
    std::fill(counts.begin(), counts.end(), 0);
    double minRow = std::numeric_limits<double>::max();
    double maxRow = -minRow;
    forEachInkPixel(ink, index, [&](int x, int y) {
      const double u = frame.u(x + 0.5, y + 0.5);
      const double v = frame.v(x + 0.5, y + 0.5);
      const double row = frame.row(v);
      minRow = std::min(minRow, row);
      maxRow = std::max(maxRow, row);
      ++counts[static_cast<size_t>(bands.bandAt(static_cast<int>(frame.column(u)), row))];
    });
    // On a tie max_element returns the first, so the upper line gets the component.
    const auto largest = std::max_element(counts.begin(), counts.end());
    int64_t second = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
      if (it != largest) second = std::max(second, *it);
    }
    const int64_t total = ink.components[static_cast<size_t>(index)].ink;
    // Height alone does not split, so a long stroke that only brushes the next line stays whole.
    // At a pitch of 20 rows, a component 30 rows high with 100 pixels parted 70 to 30 is split (30
    // > 24 and 30 >= 25); parted 80 to 20 it goes whole to the first line.
    const bool split = maxRow - minRow > kSplitPitches * pitch && second >= kSplitShare * total;
    result.band.push_back(split ? -1 : static_cast<int>(largest - counts.begin()));
    for (size_t k = 0; k < lineCount; ++k) {
      if (split) {
        result.lineInk[k] += counts[k];
      } else if (static_cast<int>(k) == result.band.back()) {
        result.lineInk[k] += total;
      }
    }
  }
  return result;
}

// BlockResult is a block's lines in order with the block's place on the page.
struct BlockResult {
  std::vector<FoundLine> lines;
  std::vector<int64_t> lineInk;  // per line, its ink pixels
  double centreX = 0.0;
  double top = 0.0;
  double angle = 0.0;
  double pitch = 0.0;
  int origin = 0;      // the block this one was cut from (blockSections), or its own
  double thick = 0.0;  // ink lying in bins of a pitch along a line thicker than kThickPitches
  double ink = 0.0;
};

// LevelBlock is a block turned level with the line pitch its own profiles give.
struct LevelBlock {
  BlockFrame frame;
  BlockRaster raster;
  double pitch = 0.0;
  std::optional<double> slant;  // the page's (pageSlant), on a page of two blocks or more
};

BlockResult segmentBlock(const PageInk& ink, const TextBlock& block, const LevelBlock& level,
                         double pitch, bool repair = true);

// repairBand segments the components `members` (of a few found lines) again along their own
// direction (groupAngle) at `pitch` cells of `cell` pixels, without repairing further.
BlockResult repairBand(const PageInk& ink, const std::vector<int>& members, double angle,
                       double pitch, double cell) {
  TextBlock group{groupAngle(ink, members, angle, pitch * cell, cell), members, 0};
  LevelBlock level;
  level.frame = makeBlockFrame(ink, members, group.angle, cell);
  level.raster = rasterizeBlock(ink, members, level.frame);
  return segmentBlock(ink, group, level, pitch, false);
}

BlockResult segmentBlock(const PageInk& ink, const TextBlock& block, const LevelBlock& level,
                         double pitch, bool repair) {
  BlockResult result;
  const BlockFrame& frame = level.frame;
  const BlockRaster& raster = level.raster;
  const double cell = frame.cell;
  MedialLines medial = findMedialLines(raster, ink.charSize / cell, pitch);
  if (medial.rows.empty()) return result;

  const BlockRaster energy = blurEnergy(raster);
  Bands bands = makeBands(energy, medial);
  Assignment assignment =
      assign(ink, block.members, frame, bands, medial.pitch, medial.rows.size());
  // Lines holding too little ink, and the weaker of two lines nearer each other than 0.5 of the
  // block's median distance between neighbours (two peaks of one line), are dropped once and
  // the ink given out again.
  std::vector<int64_t> sorted = assignment.lineInk;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                   sorted.end());
  const double smallest = kSmallestLineShare * static_cast<double>(sorted[sorted.size() / 2]);
  std::vector<bool> keep(medial.rows.size(), true);
  std::vector<double> distance;
  for (size_t k = 0; k + 1 < medial.rows.size(); ++k) {
    // Measured where the line with fewer slice peaks has them: beyond its peaks it runs level.
    const std::vector<int>& at = medial.anchors[k].size() <= medial.anchors[k + 1].size()
                                     ? medial.anchors[k]
                                     : medial.anchors[k + 1];
    double sum = 0.0;
    for (int c : at) sum += medial.rows[k + 1][c] - medial.rows[k][c];
    distance.push_back(sum / static_cast<double>(at.size()));
  }
  if (!distance.empty()) {
    std::vector<double> d = distance;
    std::nth_element(d.begin(), d.begin() + static_cast<long>(d.size() / 2), d.end());
    const double nearest = kTwinDistance * d[d.size() / 2];
    for (size_t k = 0; k < distance.size(); ++k) {
      if (distance[k] >= nearest) continue;
      keep[assignment.lineInk[k] < assignment.lineInk[k + 1] ? k : k + 1] = false;
    }
  }
  MedialLines kept;
  kept.pitch = medial.pitch;
  std::vector<size_t> keptFrom;
  for (size_t k = 0; k < medial.rows.size(); ++k) {
    if (keep[k] && assignment.lineInk[k] >= smallest && assignment.lineInk[k] > 0) {
      kept.rows.push_back(std::move(medial.rows[k]));
      kept.anchors.push_back(std::move(medial.anchors[k]));
      keptFrom.push_back(k);
    }
  }
  const bool dropped = kept.rows.size() != medial.rows.size();
  medial = std::move(kept);
  if (medial.rows.empty()) return result;
  if (dropped) {
    // A seam between two lines that were neighbours already stays as it was.
    Bands again;
    for (size_t i = 0; i + 1 < medial.rows.size(); ++i) {
      again.seams.push_back(keptFrom[i + 1] == keptFrom[i] + 1
                                ? std::move(bands.seams[keptFrom[i]])
                                : findSeam(energy, medial.rows[i], medial.rows[i + 1]));
    }
    bands = std::move(again);
    assignment = assign(ink, block.members, frame, bands, medial.pitch, medial.rows.size());
  }
  // Bodies the seams gave to a neighbour go back to the line fitted through its own ink.
  refitBands(ink, block.members, frame, medial, assignment.band);

  const double binWidth = std::max(cell, kBinPitches * medial.pitch * cell);
  const size_t bins = static_cast<size_t>(raster.columns * cell / binWidth) + 2;
  std::vector<Envelope> envelopes(medial.rows.size());
  for (Envelope& e : envelopes) {
    e.top.assign(bins, std::numeric_limits<float>::max());
    e.bottom.assign(bins, -std::numeric_limits<float>::max());
    e.count.assign(bins, 0);
  }
  const double pitchPixels = medial.pitch * cell;
  std::vector<LineSpread> spreads(
      medial.rows.size(),
      LineSpread(frame.u0, pitchPixels,
                 static_cast<size_t>(raster.columns * cell / pitchPixels) + 1));
  std::vector<int> splitBand(block.members.size(), -1);
  std::vector<int64_t> splitCounts(envelopes.size());
  for (size_t m = 0; m < block.members.size(); ++m) {
    const int fixedBand = assignment.band[m];
    if (fixedBand < 0) std::fill(splitCounts.begin(), splitCounts.end(), 0);
    forEachInkPixel(ink, block.members[m], [&](int x, int y) {
      const double u = frame.u(x + 0.5, y + 0.5);
      const double v = frame.v(x + 0.5, y + 0.5);
      const int band = fixedBand >= 0
                           ? fixedBand
                           : bands.bandAt(static_cast<int>(frame.column(u)), frame.row(v));
      Envelope& e = envelopes[static_cast<size_t>(band)];
      spreads[static_cast<size_t>(band)].add(u, v);
      if (fixedBand < 0) ++splitCounts[static_cast<size_t>(band)];
      const size_t b = static_cast<size_t>((u - frame.u0) / binWidth);
      // A pixel's corners lie within half a diagonal of its centre.
      e.top[b] = std::min(e.top[b], static_cast<float>(v - 0.71));
      e.bottom[b] = std::max(e.bottom[b], static_cast<float>(v + 0.71));
      ++e.count[b];
      e.minU = std::min(e.minU, u - 0.71);
      e.maxU = std::max(e.maxU, u + 0.71);
    });
    if (fixedBand < 0) {
      splitBand[m] = static_cast<int>(
          std::max_element(splitCounts.begin(), splitCounts.end()) - splitCounts.begin());
    }
  }
  // A thick line is segmented again with its neighbours above and below (line_repair.h); a
  // component split between bands goes with the band holding most of its ink.
  std::vector<BlockResult> repaired(envelopes.size());
  std::vector<bool> consumed(envelopes.size(), false);
  auto thickOf = [&](size_t k) { return spreads[k].thickInk(kThickPitches * pitchPixels); };
  for (size_t k = 0; repair && k < envelopes.size(); ++k) {
    if (consumed[k] || !needsRepair({.thick = thickOf(k), .ink = spreads[k].ink()})) continue;
    const size_t first = k > 0 && !consumed[k - 1] ? k - 1 : k;
    const size_t last = std::min(envelopes.size() - 1, k + 1);
    RepairFigures f;
    for (size_t j = first; j <= last; ++j) {
      f.thick += thickOf(j);
      f.ink += spreads[j].ink();
      if (spreads[j].ink() > 0) ++f.lines;
    }
    std::vector<int> members;
    for (size_t m = 0; m < block.members.size(); ++m) {
      const int b = assignment.band[m] >= 0 ? assignment.band[m] : splitBand[m];
      if (b >= static_cast<int>(first) && b <= static_cast<int>(last)) {
        members.push_back(block.members[m]);
      }
    }
    BlockResult r = repairBand(ink, members, block.angle, medial.pitch, cell);
    f.repairedThick = r.thick;
    f.repairedLines = r.lines.size();
    if (!takesRepair(f)) continue;
    repaired[first] = std::move(r);
    std::fill(consumed.begin() + static_cast<long>(first),
              consumed.begin() + static_cast<long>(last + 1), true);
  }
  // The first or last line, where it runs across its own words (line_words.h), takes the
  // lines of its components segmented along them at their own pitch, where those are two or
  // more.
  const size_t lastStep = std::max<size_t>(1, envelopes.size() - 1);
  for (size_t k = 0; repair && level.slant && k < envelopes.size(); k += lastStep) {
    if (consumed[k]) continue;
    std::vector<int> members;
    for (size_t m = 0; m < block.members.size(); ++m) {
      if ((assignment.band[m] >= 0 ? assignment.band[m] : splitBand[m]) == static_cast<int>(k)) {
        members.push_back(block.members[m]);
      }
    }
    const std::optional<double> words = wordsAcrossLine(ink, members, block.angle, *level.slant);
    if (!words) continue;
    const TextBlock stack{*words, members, 0};
    LevelBlock stackLevel;
    stackLevel.frame = makeBlockFrame(ink, members, stack.angle, cell);
    stackLevel.raster = rasterizeBlock(ink, members, stackLevel.frame);
    const double own = blockPitch(stackLevel.raster, ink.charSize / cell);
    BlockResult r = segmentBlock(ink, stack, stackLevel, own > 0.0 ? own : medial.pitch, false);
    if (r.lines.size() < 2) continue;
    repaired[k] = std::move(r);
    consumed[k] = true;
  }
  double minX = ink.width;
  double maxX = 0.0;
  double minY = ink.height;
  auto widen = [&](const FoundLine& line) {
    for (const QORPoint& p : line.polygon) {
      minX = std::min(minX, static_cast<double>(p.x));
      maxX = std::max(maxX, static_cast<double>(p.x));
      minY = std::min(minY, static_cast<double>(p.y));
    }
  };
  for (size_t k = 0; k < envelopes.size(); ++k) {
    if (!repaired[k].lines.empty()) {
      for (FoundLine& line : repaired[k].lines) {
        widen(line);
        result.lines.push_back(std::move(line));
      }
      result.lineInk.insert(result.lineInk.end(), repaired[k].lineInk.begin(),
                            repaired[k].lineInk.end());
      result.thick += repaired[k].thick;
      result.ink += repaired[k].ink;
      continue;
    }
    if (consumed[k]) continue;
    if (envelopes[k].minU > envelopes[k].maxU) continue;
    const std::vector<Envelope> pieces =
        splitAtGaps(envelopes[k], binWidth, frame.u0, kLineGapChars * ink.charSize,
                    std::max(kShortestPieceChars * ink.charSize,
                             kShortestPiecePitches * medial.pitch * cell));
    // The piece furthest along the writing direction is read first.
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
      result.lines.push_back(outline(*piece, binWidth, frame, ink, medial.rows[k],
                                     medial.anchors[k], raster.columns,
                                     ink.charSize / cell));
      widen(result.lines.back());
      result.lineInk.push_back(std::accumulate(piece->count.begin(), piece->count.end(), 0LL));
    }
    result.thick += spreads[k].thickInk(kThickPitches * pitchPixels);
    result.ink += spreads[k].ink();
  }
  result.centreX = (minX + maxX) / 2;
  result.top = minY;
  result.angle = block.angle;
  result.pitch = medial.pitch * cell;
  return result;
}

// chainBlock gives the lines of a block as chains of its components (chainComponents, lines
// `pitch` pixels apart), each outlined as segmentBlock outlines a line, with a baseline fitted
// straight through its ink, top to bottom across the block's direction.
BlockResult chainBlock(const PageInk& ink, const TextBlock& block, double pitch, double cell) {
  BlockResult result;
  const double binWidth = std::max(cell, kBinPitches * pitch);
  struct Chained {
    double v;
    int64_t ink;
    FoundLine line;
  };
  std::vector<Chained> ordered;
  for (const ChainLine& chain : chainComponents(ink, block.members, block.angle, pitch)) {
    const BlockFrame frame = makeBlockFrame(ink, chain.members, block.angle, cell);
    double maxU = frame.u0;
    for (int index : chain.members) {
      forEachCorner(ink.components[static_cast<size_t>(index)],
                    [&](double x, double y) { maxU = std::max(maxU, frame.u(x, y)); });
    }
    const int columns = static_cast<int>((maxU - frame.u0) / cell) + 1;
    const size_t bins = static_cast<size_t>(columns * cell / binWidth) + 2;
    Envelope e;
    e.top.assign(bins, std::numeric_limits<float>::max());
    e.bottom.assign(bins, -std::numeric_limits<float>::max());
    LineSpread spread(frame.u0, pitch, static_cast<size_t>(columns * cell / pitch) + 1);
    double n = 0.0, su = 0.0, sv = 0.0, suu = 0.0, suv = 0.0;
    for (int index : chain.members) {
      forEachInkPixel(ink, index, [&](int x, int y) {
        const double u = frame.u(x + 0.5, y + 0.5);
        const double v = frame.v(x + 0.5, y + 0.5);
        const size_t b = std::min(bins - 1, static_cast<size_t>((u - frame.u0) / binWidth));
        e.top[b] = std::min(e.top[b], static_cast<float>(v - 0.71));
        e.bottom[b] = std::max(e.bottom[b], static_cast<float>(v + 0.71));
        e.minU = std::min(e.minU, u - 0.71);
        e.maxU = std::max(e.maxU, u + 0.71);
        spread.add(u, v);
        n += 1.0;
        su += u;
        sv += v;
        suu += u * u;
        suv += u * v;
      });
    }
    if (n == 0.0) continue;
    result.thick += spread.thickInk(kThickPitches * pitch);
    result.ink += spread.ink();
    const double spreadU = suu - su * su / n;
    const double slope = spreadU > 0.0 ? (suv - su * sv / n) / spreadU : 0.0;
    std::vector<float> medial(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      const double u = frame.u0 + (c + 0.5) * cell;
      medial[static_cast<size_t>(c)] =
          static_cast<float>(frame.row(sv / n + slope * (u - su / n)) - 0.5);
    }
    // Every chain's frame turns by the block's angle: its mean v orders the chains.
    ordered.push_back({sv / n, static_cast<int64_t>(n),
                       outline(e, binWidth, frame, ink, medial, {}, columns, ink.charSize / cell)});
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Chained& a, const Chained& b) { return a.v < b.v; });
  double minX = ink.width;
  double maxX = 0.0;
  double minY = ink.height;
  for (auto& [v, lineInk, line] : ordered) {
    result.lineInk.push_back(lineInk);
    for (const QORPoint& p : line.polygon) {
      minX = std::min(minX, static_cast<double>(p.x));
      maxX = std::max(maxX, static_cast<double>(p.x));
      minY = std::min(minY, static_cast<double>(p.y));
    }
    result.lines.push_back(std::move(line));
  }
  result.centreX = (minX + maxX) / 2;
  result.top = minY;
  result.angle = block.angle;
  result.pitch = pitch;
  return result;
}

// blockPitchOrPage gives a block's `own` pitch, or the page's where the two differ by more than
// kPitchSpread times.
double blockPitchOrPage(double own, double pagePitch) {
  const bool stray = own > kPitchSpread * pagePitch || own * kPitchSpread < pagePitch;
  return stray ? pagePitch : own;
}

// segmentAt segments a block turned level at `pitch` cells, taking its chains' lines (chained
// at `chainPitch` cells) where those are much less thick.
BlockResult segmentAt(const PageInk& ink, const TextBlock& block, const LevelBlock& level,
                      double pitch, double chainPitch, double cell) {
  BlockResult r = segmentBlock(ink, block, level, pitch);
  if (r.thick > kIncoherentShare * r.ink) {
    BlockResult chained = chainBlock(ink, block, chainPitch * cell, cell);
    if (chained.thick < kChainedThickShare * r.thick) r = std::move(chained);
  }
  return r;
}

// segmentLevel segments a block turned level at its own pitch or, where that strays, the
// page's (chained at its own).
BlockResult segmentLevel(const PageInk& ink, const TextBlock& block, const LevelBlock& level,
                         double pagePitch, double cell) {
  return segmentAt(ink, block, level, blockPitchOrPage(level.pitch, pagePitch), level.pitch,
                   cell);
}

// segmentChoosingPitch segments a block as segmentLevel does and, where its lines hold thick
// ink, at each of its pitchAlternatives as well (the peaks of its own pitch profile, and the
// page's pitch where it took its own; chained at that pitch), keeping the segmentation of
// least pitchCost, the first one on a tie.
BlockResult segmentChoosingPitch(const PageInk& ink, const TextBlock& block,
                                 const LevelBlock& level, double pagePitch, double cell) {
  BlockResult r = segmentLevel(ink, block, level, pagePitch, cell);
  if (r.thick <= 0.0) return r;
  const PitchFigures reference{r.thick, r.ink, r.lines.size()};
  double least = pitchCost(reference, reference);
  for (double pitch : pitchAlternatives(level.raster, ink.charSize / cell,
                                        blockPitchOrPage(level.pitch, pagePitch), pagePitch)) {
    BlockResult other = segmentAt(ink, block, level, pitch, pitch, cell);
    if (other.lines.empty()) continue;
    const double cost = pitchCost({other.thick, other.ink, other.lines.size()}, reference);
    if (cost < least) {
      least = cost;
      r = std::move(other);
    }
  }
  return r;
}

// medianPitch gives the blocks' pitch at the middle of their components, the blocks sorted by
// pitch: the page's own pitch, which one writer keeps from note to note.
double medianPitch(const std::vector<TextBlock>& blocks, const std::vector<LevelBlock>& levels) {
  std::vector<std::pair<double, size_t>> pitches;
  size_t total = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    pitches.push_back({levels[i].pitch, blocks[i].members.size()});
    total += blocks[i].members.size();
  }
  std::sort(pitches.begin(), pitches.end());
  size_t seen = 0;
  for (const auto& [pitch, members] : pitches) {
    seen += members;
    // Pitches 10, 20 and 40 with 30, 50 and 20 components: 2 x 30 is below 100, 2 x 80 is not, so
    // 20 is the page pitch. Weighting by components keeps small notes from outvoting the main
    // text.
    if (2 * seen >= total) return pitch;
  }
  return pitches.empty() ? 0.0 : pitches.back().first;
}

// levelBlocks turns each block level in cells of `cell` pixels and measures its own pitch.
std::vector<LevelBlock> levelBlocks(const PageInk& ink, const std::vector<TextBlock>& blocks,
                                    double cell) {
  std::vector<LevelBlock> levels;
  for (const TextBlock& block : blocks) {
    LevelBlock level;
    level.frame = makeBlockFrame(ink, block.members, block.angle, cell);
    level.raster = rasterizeBlock(ink, block.members, level.frame);
    level.pitch = blockPitch(level.raster, ink.charSize / cell);
    levels.push_back(std::move(level));
  }
  return levels;
}

// splitAtGutters moves the components of each block on one side of its gutter (findGutter,
// with the page's `pitch` in cells), their centres within its rows, into a block of their own,
// until no block has a gutter. The side moved is the one with less ink above and below the
// gutter (the note written beside the other's lines, not the lines that run on past it), or
// with less ink where neither has any there: the block keeps its larger part, the main text.
void splitAtGutters(const PageInk& ink, std::vector<TextBlock>& blocks,
                    std::vector<LevelBlock>& levels, double cell, double pitch) {
  for (size_t i = 0; i < blocks.size(); ++i) {
    for (;;) {
      const BlockFrame& frame = levels[i].frame;
      const Gutter g = findGutter(levels[i].raster, ink.charSize / cell, pitch);
      if (g.bottom <= g.top) break;
      // Per member: -1 left of the gutter, 1 right of it, 0 across it; and within its rows.
      std::vector<std::pair<int, bool>> place;
      int64_t outside[2] = {0, 0};
      int64_t all[2] = {0, 0};
      for (int index : blocks[i].members) {
        const InkComponent& c = ink.components[static_cast<size_t>(index)];
        const double x = (c.left + c.right + 1) / 2.0;
        const double y = (c.top + c.bottom + 1) / 2.0;
        const double column = frame.column(frame.u(x, y));
        const double row = frame.row(frame.v(x, y));
        const int sideOf = column < g.first ? -1 : column >= g.last ? 1 : 0;
        const bool within = row >= g.top && row < g.bottom;
        place.push_back({sideOf, within});
        if (sideOf != 0 && !within) outside[sideOf > 0] += c.ink;
        if (sideOf != 0) all[sideOf > 0] += c.ink;
      }
      const bool right = outside[1] != outside[0] ? outside[1] < outside[0] : all[1] <= all[0];
      const int moved = right ? 1 : -1;
      TextBlock rest{blocks[i].angle, {}, 0};
      TextBlock beside{blocks[i].angle, {}, 0};
      for (size_t m = 0; m < place.size(); ++m) {
        const int index = blocks[i].members[m];
        TextBlock& to = place[m].first == moved && place[m].second ? beside : rest;
        to.members.push_back(index);
        to.ink += ink.components[static_cast<size_t>(index)].ink;
      }
      if (beside.members.empty() || rest.members.empty()) break;
      blocks[i] = std::move(rest);
      blocks.push_back(std::move(beside));
      std::vector<LevelBlock> two = levelBlocks(ink, {blocks[i], blocks.back()}, cell);
      levels[i] = std::move(two[0]);
      levels.push_back(std::move(two[1]));
    }
  }
}

// splitTighterNotes moves the members of each block that form a note of tighter pitch beside
// its lines' ends (tighterNoteMembers) into a block of their own, once per block.
void splitTighterNotes(const PageInk& ink, std::vector<TextBlock>& blocks,
                       std::vector<LevelBlock>& levels, double cell) {
  for (size_t i = 0, count = blocks.size(); i < count; ++i) {
    std::vector<int> note = tighterNoteMembers(ink, blocks[i].members, levels[i].frame,
                                               levels[i].raster, ink.charSize / cell,
                                               levels[i].pitch);
    if (note.empty() || note.size() == blocks[i].members.size()) continue;
    std::sort(note.begin(), note.end());
    TextBlock rest{blocks[i].angle, {}, 0};
    TextBlock beside{blocks[i].angle, {}, 0};
    for (int index : blocks[i].members) {
      TextBlock& to = std::binary_search(note.begin(), note.end(), index) ? beside : rest;
      to.members.push_back(index);
      to.ink += ink.components[static_cast<size_t>(index)].ink;
    }
    blocks[i] = std::move(rest);
    blocks.push_back(std::move(beside));
    std::vector<LevelBlock> two = levelBlocks(ink, {blocks[i], blocks.back()}, cell);
    levels[i] = std::move(two[0]);
    levels.push_back(std::move(two[1]));
  }
}

}  // namespace

std::vector<FoundLine> findLines(const QORImage& page) {
  const PageInk ink = collectPageInk(page);
  const double cell = std::max(1.0, std::round(ink.charSize / kCellsPerChar));
  std::vector<TextBlock> blocks = findTextBlocks(ink);
  std::vector<LevelBlock> levels = levelBlocks(ink, blocks, cell);
  double pagePitch = medianPitch(blocks, levels);
  // With the page's pitch known, the blocks again, their tiles directed by bands of lines alone.
  if (!blocks.empty()) {
    TileDirections tiles;
    blocks = findTextBlocks(ink, pagePitch * cell, &tiles);
    splitIncoherentBlocks(ink, tiles, pagePitch * cell, blocks);
    levels = levelBlocks(ink, blocks, cell);
    pagePitch = medianPitch(blocks, levels);
    splitAtGutters(ink, blocks, levels, cell, pagePitch);
    splitTighterNotes(ink, blocks, levels, cell);
    const std::vector<int> from = joinCrossingBlocks(ink, pagePitch * cell, blocks);
    if (!from.empty()) {
      std::vector<LevelBlock> kept;
      for (size_t k = 0; k < blocks.size(); ++k) {
        kept.push_back(from[k] >= 0 ? std::move(levels[static_cast<size_t>(from[k])])
                                    : std::move(levelBlocks(ink, {blocks[k]}, cell)[0]));
      }
      levels = std::move(kept);
    }
  }
  if (blocks.size() >= 2) {
    const double slant = pageSlant(ink, blocks);
    for (LevelBlock& level : levels) level.slant = slant;
  }
  std::vector<BlockResult> results;
  std::vector<int> origin;  // per result: the block its block was cut from
  for (size_t i = 0; i < blocks.size(); ++i) {
    BlockResult r = segmentChoosingPitch(ink, blocks[i], levels[i], pagePitch, cell);
    r.origin = static_cast<int>(i);
    if (r.thick > 0.0) {
      const std::vector<TextBlock> parts = blockSections(
          ink, blockPitchOrPage(levels[i].pitch, pagePitch) * cell, blocks[i]);
      std::vector<LevelBlock> partLevels = levelBlocks(ink, parts, cell);
      for (LevelBlock& part : partLevels) part.slant = levels[i].slant;
      std::vector<BlockResult> cut;
      double thick = 0.0;
      for (size_t p = 0; p < parts.size(); ++p) {
        BlockResult s = segmentLevel(ink, parts[p], partLevels[p], pagePitch, cell);
        thick += s.thick;
        s.origin = static_cast<int>(i);
        if (!s.lines.empty()) cut.push_back(std::move(s));
      }
      if (!parts.empty() && thick < kSectionThickShare * r.thick) {
        for (BlockResult& s : cut) results.push_back(std::move(s));
        continue;
      }
    }
    if (!r.lines.empty()) results.push_back(std::move(r));
  }
  if (results.empty()) return {};
  const double mainCentre = results.front().centreX;
  // Right of the main block before left of it, each side top to bottom.
  std::stable_sort(results.begin() + 1, results.end(),
                   [&](const BlockResult& a, const BlockResult& b) {
                     const bool aRight = a.centreX > mainCentre;
                     const bool bRight = b.centreX > mainCentre;
                     if (aRight != bRight) return aRight;
                     return a.top < b.top;
                   });
  std::vector<PlacedLine> placed;
  for (size_t i = 0; i < results.size(); ++i) {
    for (size_t k = 0; k < results[i].lines.size(); ++k) {
      placed.push_back({std::move(results[i].lines[k]), static_cast<int>(i), results[i].angle,
                        results[i].pitch, results[i].lineInk[k]});
    }
    origin.push_back(results[i].origin);
  }
  joinSectionPieces(placed, origin);
  placed = joinPlacedPieces(std::move(placed));
  absorbStrayPieces(placed);
  std::vector<FoundLine> lines;
  for (PlacedLine& line : placed) lines.push_back(std::move(line.line));
  return lines;
}
