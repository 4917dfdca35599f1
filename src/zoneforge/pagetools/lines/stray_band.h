#pragma once
// -lines: a small found line lying in the band of a line of its own block, and the outline of
// the two together.

#include <vector>

#include "pagetools/lines/line_joins.h"

// liesInBand tells whether `piece` lies in the band of `target`, both lines of one block
// (outlines of at least 3 points), where the piece stands along the block's direction.
//   1. The band is the target's outline cut to the piece's stretch along the direction,
//      widened by `reach` pixels on both sides (its edges clipped there); with no part of the
//      outline there, the piece lies in no band of the target.
//   2. The piece lies in it when more than half its own height across the direction lies
//      within the band's: a second peak of the line split off into a medial line of its own,
//      its marks, or a word of its chain broken off beside the rest lie in the line's band; a
//      line of the next row, or marks stranded between rows, overlap it by half or less.
bool liesInBand(const PlacedLine& piece, const PlacedLine& target, double reach);

// mergeAlong gives one outline covering outlines `a` and `b`, rings that each run once forth
// and once back along `angle` (radians from the page's x axis; steps back of at most `slack`
// pixels aside) and overlap along it: at each point of either ring along the direction, from
// the least to the greatest across of the two rings there, turning the way `a` turns. An empty
// list where a ring runs forth and back more than once, the rings do not overlap along, or the
// outline would touch itself.
std::vector<QORPoint> mergeAlong(const std::vector<QORPoint>& a, const std::vector<QORPoint>& b,
                                 double angle, double slack);
