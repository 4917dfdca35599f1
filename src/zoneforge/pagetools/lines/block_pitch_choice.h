#pragma once
// Other pitches for a block whose lines hold thick ink, taken from the block's own profiles,
// and the cost by which the block's segmentations at those pitches are compared without any
// truth.

#include <cstddef>
#include <vector>

struct BlockRaster;

// pitchAlternatives gives the pitches (cells) at which a block measured at `pitch` is
// segmented again: in increasing order, the lags of the peaks of the block's slice
// autocorrelation (pitchCorrelation over the slices of sliceBounds) that lie within 1.5 times
// above or below `pitch` (the spread beyond which a block's pitch already counts as stray) and
// more than a tenth of `pitch` away from it (the same spacing), then `pagePitch` (the pitch one
// writer keeps from note to note) where it differs from `pitch` and from those lags.
//   1. A peak is a lag whose correlation is positive and at least its neighbours' on both
//      sides; the first and last lag computed are no peak.
//   2. A raster with fewer than 3 rows, or a `pitch` of 0 or less, gives no lag, only
//      `pagePitch`.
std::vector<double> pitchAlternatives(const BlockRaster& raster, double charCells, double pitch,
                                      double pagePitch);

// PitchFigures are a block's lines segmented at one pitch: their thick ink (in bins of a pitch
// along a line spreading across it by more than 0.35 pitch), all their ink, and how many
// lines there are.
struct PitchFigures {
  double thick = 0.0;
  double ink = 0.0;
  size_t lines = 0;
};

// pitchCost gives the thick ink of `f` plus, per line, the ink of a line of `reference` (its
// ink over its lines): a pitch that adds a line must remove at least that much thick ink, so
// that rows are not cut in halves to thin the lines. A reference without lines prices none.
double pitchCost(const PitchFigures& f, const PitchFigures& reference);
