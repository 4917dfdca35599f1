/*
 * Cuts one text-line zone at chosen PAW boundaries and reports doubtful results. The PAW texts
 * become expected widths, which are aligned with the zone's ink groups; only the cuts and
 * confidences of the wanted boundaries are kept. When that path fails, column-profile cuts are
 * returned with a non-empty reason, which reporting later uses to tell the two outcomes apart.
 */
#include "cc_zone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "segmentation/cc_alignment.h"
#include "segmentation/cut_finder.h"
#include "segmentation/ink_groups.h"

namespace {

// Leaves score at 0 and cutScores empty, so the cuts carry no confidences.
CcZoneCuts fallBack(const QORImage& page, const ZoneRect& rect, int cutCount, std::string why) {
  CcZoneCuts result;
  result.cuts = findCutColumns(page, rect, cutCount);
  result.fallback = std::move(why);
  return result;
}

double roundedScore(double score) { return std::round(score * 100.0) / 100.0; }

std::string twoDecimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", roundedScore(value));
  return text;
}

}  // namespace

// The loop runs one step past the last character to push the final piece; neighbouring spaces give
// empty pieces, so "a  b" yields "a", "", "b".
std::vector<std::u16string> splitAtSpaces(const std::u16string& text) {
  std::vector<std::u16string> pieces;
  if (text.empty()) return pieces;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u' ') {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

// Both separators advance the PAW index, but only a space records it, before the increment: "ab^c
// d" gives {1}.
std::vector<int> wordEndsOf(const std::u16string& marked) {
  std::vector<int> ends;
  int paw = 0;
  for (char16_t c : marked) {
    if (c == u' ') ends.push_back(paw);
    if (c == u' ' || c == u'^') ++paw;
  }
  return ends;
}

CcZoneCuts cutZoneByInk(const QORImage& page, const ZoneRect& rect,
                        const std::vector<std::u16string>& paws,
                        const std::vector<int>& boundaries, const std::vector<int>& wordEnds,
                        const BaselineSlant* slant) {
  checkZoneInsidePage(page, rect);
  const int cutCount = static_cast<int>(boundaries.size());
  if (paws.empty()) return fallBack(page, rect, cutCount, "no text to align");
  const LineInk line = findInkGroups(page, rect);
  if (line.groups.empty()) return fallBack(page, rect, cutCount, "no ink to align");

  std::vector<double> weights;
  for (const std::u16string& paw : paws) weights.push_back(pawWidthWeight(paw));
  InkAcross across;
  if (slant != nullptr) {
    // The references captured here are used only during the alignment call below.
    across = [&page, &rect, &line, slant](int x) {
      return crossesInk(page, rect, *slant, line, x);
    };
  }
  const CcAlignment alignment = alignPawsToInk(line, weights, wordEnds, across);
  if (!alignment.aligned) {
    return fallBack(page, rect, cutCount,
                    formatInt(static_cast<int>(paws.size())) + " PAWs cannot be aligned with " +
                        formatInt(static_cast<int>(line.groups.size())) + " ink groups");
  }
  CcZoneCuts result;
  for (int k : boundaries) {
    // Each k must be below paws.size() - 1, as there is one cut per neighbouring pair.
    result.cuts.push_back(alignment.cuts[k]);
    result.cutScores.push_back(alignment.cutScores[k]);
  }
  // Boundaries not asked for don't lower the score: confidences 0.9, 0.3, 0.8 with boundaries {0,
  // 2} give 0.8.
  result.score = result.cutScores.empty()
                     ? alignment.score
                     : *std::min_element(result.cutScores.begin(), result.cutScores.end());
  return result;
}

std::u16string formatScore(double score) { return widen(twoDecimals(score)); }

void reportCcZone(const ZoneRect& rect, const CcZoneCuts& cut, double threshold,
                  Notices& notices) {
  if (!cut.fallback.empty()) {
    notices.add(describeZone(rect) + ": " + cut.fallback + "; cuts from the column profile");
  }
  // Rounding first keeps the test in step with the printed text: 0.496 counts as 0.50. A fallback
  // scores 0, so a positive threshold of at least 0.01 adds this notice too.
  if (roundedScore(cut.score) < threshold) {
    notices.add(describeZone(rect) + ": alignment score " + twoDecimals(cut.score) + " below " +
                twoDecimals(threshold));
  }
}
