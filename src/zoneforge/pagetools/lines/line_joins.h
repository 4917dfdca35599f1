#pragma once
// -lines: pieces of one written line, found in two blocks (a line bending round a corner of the
// page), joined into one found line.

#include <cstdint>
#include <vector>

#include "pagetools/lines/line_finder.h"

// PlacedLine is a found line with the block it was found in.
struct PlacedLine {
  FoundLine line;
  int block = 0;        // the block's index; the lines of one block come together, in order
  double angle = 0.0;   // the block's writing direction, radians from the page's x axis
  double pitch = 0.0;   // the block's line pitch in page pixels
  int64_t ink = 0;      // the line's ink pixels
};

// joinLinePieces returns the lines in their order, with the pieces of one line joined: the
// later piece is taken into the earlier one's place.
//   1. An end of a line (the first or last point of its baseline) and an end of a line of
//      another block are a pair when each is the other's nearest end of a line of the other
//      block, within one pitch (the larger of the two blocks'), the gap between them lies
//      within 0.3 pitch across the direction halfway between the two lines', and the second
//      line runs on from the first turned by at most 60 degrees (a line bending round a corner
//      of the page takes two or three blocks, each turned 15 to 90 degrees from the last).
//   2. A pair is joined only when the lines next to both in their blocks, on the same side
//      (both the one above or both the one below, or one above and one below where the
//      blocks' orders run opposite ways), pair as well by the same ends: a row of lines that
//      bends round a corner together. Lone pairs are neighbours' ends, not one line.
//      Where at least 3 of the pairs of 1 between two blocks, and more than half, join the
//      k-th line of one (in the block's order) with the (k + d)-th of the other (or the
//      (d - k)-th), the rows pair in that order instead: each such two lines whose ends lie
//      within two pitches and turn at most 60 degrees, in runs of neighbouring rows holding
//      one of those pairs, unless an end is in a pair of 1 with another line. A line that runs
//      into the corner past its row's bend takes the next row's ink and meets that row's end,
//      and a row whose ends lie apart pairs with none, while the rest of the row agrees.
//   3. The joined outline is the two outlines bridged by two edges between their most closely
//      facing edges (bridgeOutlines); where every bridge would make the outline touch itself,
//      the pieces stay apart. The baseline runs through the first piece, then the second, from
//      the ends that do not meet. Pieces joined at both ends make one line of three or more.
std::vector<FoundLine> joinLinePieces(std::vector<PlacedLine> lines);

// joinPlacedPieces is joinLinePieces keeping each line's place: a joined line takes the block,
// angle and pitch of its piece read first and the ink of all its pieces.
std::vector<PlacedLine> joinPlacedPieces(std::vector<PlacedLine> lines);

// insideRing tells whether `p` lies inside `ring` (even-odd rule).
bool insideRing(const std::vector<QORPoint>& ring, const QORPoint& p);

// bridgeOutlines gives one outline holding both `a` and `b` (each a ring that does not touch
// itself, both turning the same way): the rings cut open at their most closely facing edges
// and joined by two edges across the gap. Of the 8 most closely facing pairs of edges, the
// first whose outline does not touch itself is taken. Where none is, rings that overlap at
// their ends each drop their points inside the other and are tried again; an empty list when
// that fails too (or a ring has fewer than 3 points).
std::vector<QORPoint> bridgeOutlines(const std::vector<QORPoint>& a,
                                     const std::vector<QORPoint>& b);
