#pragma once
// Components given out again to lines fitted through their own ink: where a block's medial
// lines run part of a pitch off the rows, the seam between two of them cuts through a row and
// the band rule hands some of its words to the neighbouring line.

#include <vector>

struct BlockFrame;
struct MedialLines;
struct PageInk;

// refitBands gives each body of a block again to the line whose curve lies nearest to it.
// `members` are the block's components, `frame` and `lines` its level frame and medial lines
// (rows in cells of frame.cell), `band` per member its line or -1 where it is split along the
// seams. It returns whether a band changed.
//   1. A body is a member whose larger side reaches half a charSize, placed at its ink's
//      centroid; the other members (dots, marks) and the split ones keep their band.
//   2. A block where at most 2 % of the bodies' ink has its box centre more than 0.35 pitch
//      across from its line's medial line is left as it is: level, well-spaced lines hold
//      nothing to move, and nothing is spent on them.
//   3. Each line's curve runs through its bodies: at knots half a charSize apart along the
//      block, a straight line fitted by least squares to the bodies' centroids, weighted by
//      their ink and by a Gaussian of sigma one pitch along the block; refitted twice with
//      each body's weight times (1 - (r / (pitch / 2))^2)^2 for its distance r across from
//      the curve, so that a body of the next row that the line took (r beyond half a pitch)
//      does not pull it. Before its first body and past its last the curve runs level.
//   4. A body moves to the line whose curve lies nearest to its centroid across the block
//      where that is more than 0.15 pitch nearer than its own line's curve; only lines whose
//      bodies reach within one pitch of it along the block count. Steps 3 and 4 are repeated
//      while a body moves, at most three times.
bool refitBands(const PageInk& ink, const std::vector<int>& members, const BlockFrame& frame,
                const MedialLines& lines, std::vector<int>& band);
