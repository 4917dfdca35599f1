#pragma once
// -lines: the outline and baseline of one found line, from its ink's envelope along the block.

#include <cstdint>
#include <limits>
#include <vector>

#include "pagetools/lines/block_raster.h"
#include "pagetools/lines/line_finder.h"
#include "pagetools/lines/page_ink.h"

// Envelope is the smallest and largest v of a line's ink in each bin along u.
struct Envelope {
  std::vector<float> top;
  std::vector<float> bottom;
  std::vector<int32_t> count;  // ink pixels per bin
  double minU = std::numeric_limits<double>::max();
  double maxU = -std::numeric_limits<double>::max();
};

// splitAtGaps cuts an envelope where its ink leaves more than `gap` pixels empty along the line
// (the line ends there and another note begins); a piece shorter than `shortest` pixels stays
// with its nearer neighbour.
std::vector<Envelope> splitAtGaps(const Envelope& e, double binWidth, double u0, double gap,
                                  double shortest);

// outline gives the line of `envelope` (bins of `binWidth` pixels from frame.u0) on the page:
//   1. Its polygon follows the top and bottom of the ink in each bin one pixel outside it; a
//      bin whose span across the line overlaps its neighbour's by less than 2 pixels reaches
//      towards it, so that the outline never touches itself; its points stay within the page's
//      outer edges (0 to width and height). Where the outline would still touch itself (bins
//      far apart across the line joined past empty bins, or its top and bottom clamped onto one
//      edge of the page), it is the convex hull of its points.
//   2. Its baseline runs along `medial` (a row per raster column of `columns`) from the end of
//      the ink back to its start, through the middle of each slice (sliceBounds of
//      `charCells`) at the medial line's mean row over the slice's columns within `anchors`
//      (its peaks; none: every column). A baseline of one point is doubled.
FoundLine outline(const Envelope& envelope, double binWidth, const BlockFrame& frame,
                  const PageInk& ink, const std::vector<float>& medial,
                  const std::vector<int>& anchors, int columns, double charCells);
