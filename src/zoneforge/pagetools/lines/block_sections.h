#pragma once
// A long block whose lines fan out or bend along their length, cut into sections that each take
// their own direction.

#include <cstddef>
#include <vector>

#include "pagetools/lines/line_joins.h"
#include "pagetools/lines/side_notes.h"

struct PageInk;

// Sections tells which blocks sectionLongBlocks changed (their indices) and, per block, the
// index of the block it was cut from (its own where it was not cut).
struct Sections {
  std::vector<size_t> changed;
  std::vector<int> origin;
};

// sectionLongBlocks cuts each block of `blocks` that runs along its direction for more than
// 2 * kSectionPitches (here 10) pitches of `pitch` pixels into sections of about 10 pitches
// along it, each with its angle refined on its own ink (refinedBlockAngle around the block's),
// where those angles spread by more than 2 degrees; it returns the indices of the blocks that
// changed. The first section takes the block's place, the others are appended.
//   1. A member goes to the section holding its box centre along the block; the block spans
//      its members' box corners. Sections are equal, their number the length over 10 pitches
//      rounded.
//   2. A section with fewer than 3 grid samples keeps the block's angle (refinedBlockAngle).
//   3. A block of level, sloped or waving lines whose sections lie within 2 degrees of one
//      another stays whole; so does every block for `pitch` 0.
Sections sectionLongBlocks(const PageInk& ink, const std::vector<double>& pitches,
                           std::vector<TextBlock>& blocks);

// joinSectionPieces joins the lines of sections of one block that continue each other: the
// head of one (its baseline's first point) and the tail of a line of another section of the
// same block (`origin`, per index of PlacedLine::block: the block it was cut from) lie within
// 0.3 pitch across the first's direction and at most one pitch apart along it (overlapping by
// at most a pitch), each the other's nearest such end. The line further along comes first in
// the baseline; the outlines are bridged (bridgeOutlines) and the joined line keeps the earlier
// one's place. Pieces whose bridge fails stay apart.
void joinSectionPieces(std::vector<PlacedLine>& lines, const std::vector<int>& origin);
