#pragma once
// The medial lines of a block turned level: profiles in short steps along the block, their
// peaks matched from step to step.

#include <vector>

struct BlockRaster;

// MedialLines holds the lines' pitch (distance between neighbouring lines, in cells) and each
// line's row (in cells, fractional) at every column of the raster, top to bottom; `anchors`
// gives, per line, the columns where a step's peak fixed it.
struct MedialLines {
  double pitch = 0.0;
  std::vector<std::vector<float>> rows;
  std::vector<std::vector<int>> anchors;
};

// estimatePitch gives the distance between neighbouring lines of the raster in cells: the lag,
// between 1 and 12 charCells, of the largest autocorrelation peak of the row profiles of the
// slices, or the smallest peak whose lag divides that one's (within a tenth of the quotient)
// and that reaches half its correlation (lines sloping each their own way correlate about as
// well two pitches apart as one); 2.5 * charCells when no lag correlates (a single line).
double estimatePitch(const BlockRaster& raster, int slices, double charCells);

// pitchCorrelation gives, per lag from 0 to the smaller of 12 charCells and the raster's rows
// less one, the autocorrelation of the slices' row profiles (each less its mean) summed over
// `slices` equal slices; lags under max(2, charCells) hold 0.
std::vector<double> pitchCorrelation(const BlockRaster& raster, int slices, double charCells);

// blockPitch gives estimatePitch over the slices of sliceBounds.
double blockPitch(const BlockRaster& raster, double charCells);

// sliceBounds cuts `columns` columns into columns / (6 * charCells) slices, 1 to 8, and gives
// their bounds: slice s holds the columns from bounds[s] to bounds[s + 1] - 1.
std::vector<int> sliceBounds(int columns, double charCells);

// findMedialLines finds the medial lines of a block raster whose lines lie `pitch` cells apart,
// traced along the ink in steps of 2 charCells.
//   1. Each step's row profile is the ink of its columns and of the step on either side (a
//      run of 6 charCells), smoothed (Gaussian, sigma pitch / 5); its peaks are the rows that
//      are largest within pitch / 2 on either side and reach 1/10 of the step's largest value, or
//      of half the block's largest step value where that is more (a step holding a mark alone).
//   2. Peaks are matched step by step to the line whose last peak lies nearest, within 0.3
//      pitch of it after one step and up to 0.6 pitch after a gap of 6 charCells (a line
//      moves little between neighbouring steps, so that it does not step into the next line
//      where its own peak is lost for a step, yet a line that turns is followed); unmatched
//      peaks start lines. The peaks are then matched once more, each line's last peak moved
//      by the mean move of the lines within 1.2 pitch of it that took a peak in the step
//      before and this one (the rows of a block fan smoothly). A line whose first peak lies
//      after another's last one, within 0.6 pitch of it, continues it.
//   3. A line runs straight between its peaks; beyond its first and last one it runs parallel
//      to the nearest line (within 1.5 pitch) that reaches further (followNeighbours, its run
//      one charCells), or level where none does or where its own row's ink goes on. A line's
//      slope may change at every step, so that lines fanning out in a long note, or waving,
//      are followed rather than crossed.
std::vector<float> smoothProfile(const std::vector<double>& profile, double sigma);
MedialLines findMedialLines(const BlockRaster& raster, double charCells, double pitch);
