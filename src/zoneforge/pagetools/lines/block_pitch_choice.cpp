/*
 * Supplies candidate line spacings for segmenting a block again, drawn from its autocorrelation
 * peaks and the page's spacing, and a cost for ranking the results.
 */
#include "pagetools/lines/block_pitch_choice.h"

#include <algorithm>
#include <cmath>

#include "pagetools/lines/block_raster.h"
#include "pagetools/lines/medial_lines.h"

namespace {

constexpr double kAlternativeSpread = 1.5;
constexpr double kSamePitchShare = 0.1;

}  // namespace

std::vector<double> pitchAlternatives(const BlockRaster& raster, double charCells, double pitch,
                                      double pagePitch) {
  std::vector<double> lags;
  if (raster.rows >= 3 && pitch > 0.0) {
    const int slices = static_cast<int>(sliceBounds(raster.columns, charCells).size()) - 1;
    const std::vector<double> c = pitchCorrelation(raster, slices, charCells);
    // The first lag computed (pitchCorrelation's shortest) has no neighbour below it.
    const size_t first = static_cast<size_t>(std::max(2, static_cast<int>(charCells))) + 1;
    for (size_t lag = first; lag + 1 < c.size(); ++lag) {
      // Ties pass, so two equal adjacent lags on a positive plateau can both be kept.
      if (!(c[lag] > 0.0 && c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1])) continue;
      const double times = static_cast<double>(lag) / pitch;
      // At pitch 20, lags 14 to 30 pass here; the next test then drops 19 to 21, among others.
      if (times * kAlternativeSpread < 1.0 || times > kAlternativeSpread) continue;
      if (std::abs(times - 1.0) <= kSamePitchShare) continue;
      lags.push_back(static_cast<double>(lag));
    }
  }
  // The match is exact and no range applies: a page pitch of 24.3 is added even beside lag 24.
  if (pagePitch != pitch && std::find(lags.begin(), lags.end(), pagePitch) == lags.end()) {
    lags.push_back(pagePitch);
  }
  return lags;
}

double pitchCost(const PitchFigures& f, const PitchFigures& reference) {
  const double perLine =
      reference.lines > 0 ? reference.ink / static_cast<double>(reference.lines) : 0.0;
  // With reference ink 600 over 6 lines, each line costs 100: 7 lines with thick ink 150 cost 850,
  // losing to 6 with 240, at 840.
  return f.thick + perLine * static_cast<double>(f.lines);
}
