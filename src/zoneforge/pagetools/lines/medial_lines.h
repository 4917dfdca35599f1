#pragma once
// The medial lines of a block turned level: profiles in slices, their peaks matched across the
// slices.

#include <vector>

struct BlockRaster;

// MedialLines holds the lines' pitch (distance between neighbouring lines, in cells) and each
// line's row (in cells, fractional) at every column of the raster, top to bottom; `anchors`
// gives, per line, the columns where a slice peak fixed it.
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

// blockPitch gives estimatePitch over the slices findMedialLines cuts the raster into.
double blockPitch(const BlockRaster& raster, double charCells);

// findMedialLines finds the medial lines of a block raster whose lines lie `pitch` cells apart.
//   1. The raster is cut into columns / (6 * charCells) slices, 1 to 8; each slice's row
//      profile is smoothed (Gaussian, sigma pitch / 5) and its peaks are the rows that are
//      largest within pitch / 2 on either side and reach 1/10 of the slice's largest value.
//   2. Peaks are matched slice by slice to the line whose last peak, carried on along its
//      slope, lies nearest and within 0.6 pitch; unmatched peaks start lines. A line whose
//      first peak lies after another's last one, within 0.6 pitch of it, continues it.
//   3. A line runs straight between its peaks and level beyond its first and last one.
std::vector<float> smoothProfile(const std::vector<double>& profile, double sigma);
MedialLines findMedialLines(const BlockRaster& raster, double charCells, double pitch);
