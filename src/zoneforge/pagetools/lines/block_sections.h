#pragma once
// A long block whose lines fan out or bend along their length, cut into sections that each take
// their own direction.

#include <vector>

#include "pagetools/lines/line_joins.h"
#include "pagetools/lines/side_notes.h"

struct PageInk;

// blockSections cuts `block`, where it runs along its direction for more than 2 * 4.5 pitches
// of `pitch` pixels, into sections of about 4.5 pitches along it, each with its angle refined
// on its own ink (refinedBlockAngle around the block's), and returns them in order along the
// block; nothing where it is shorter or where those angles lie within 2 degrees of one another
// (level, sloped or waving lines, which the block's medial lines follow).
//   1. The block spans its members' box corners; its length over 4.5 pitches, rounded, gives
//      the number of sections. Each cut between equal sections moves to the bin (half a
//      charSize) within a quarter section of it that the fewest members' spans reach over
//      (the nearest of those): a gap between words rather than through them.
//   2. A member goes to the section holding its box centre along the block; a section without
//      members is left out.
//   3. Nothing for `pitch` 0 or a block without members.
std::vector<TextBlock> blockSections(const PageInk& ink, double pitch, const TextBlock& block);

// joinSectionPieces joins the lines of sections of one block that continue each other: the
// head of one (its baseline's first point) and the tail of a line of another section of the
// same block (`origin`, per index of PlacedLine::block: the block it was cut from; a block
// past its end has none) lie within 0.4 pitch (the larger of the two's) across the first's
// direction and within one pitch along it, each the other's nearest such end. The line further
// along comes first in the baseline; the outlines are bridged (bridgeOutlines) and the joined line
// keeps the earlier one's place, block, angle and pitch and the ink of both. Pieces whose bridge
// fails stay apart; joined lines join on (three sections or more) until no pair is left.
void joinSectionPieces(std::vector<PlacedLine>& lines, const std::vector<int>& origin);
