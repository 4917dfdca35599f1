#pragma once
// Splitting a block that holds two notes of different directions.

#include <vector>

#include "pagetools/lines/side_notes.h"

struct PageInk;

// splitIncoherentBlocks splits each block of `blocks` whose tiles (`tiles`, from the
// findTextBlocks call that gave the blocks, with the page's `linePitch` in pixels) fall into two
// directions where the two parts each line up better along their own direction than along the
// block's, and so on while a part still splits. The new parts are appended; of the two, the one
// with more ink keeps the block's place.
//   1. The block's tiles (those holding a member's box centre, weighted by that ink) are cut
//      into the two arcs of directions whose tiles spread least about their own mean direction
//      (the ink less the length of the sum of the doubled angles' unit vectors, weighted). The
//      inkiest set of tiles of the arc with less ink, chained at most two tiles apart, is the
//      candidate part; under 6 tiles or 1 % of the page's ink (the smallest group
//      findTextBlocks keeps) it splits nothing, and neither does a block whose tiles all take
//      one direction.
//   2. Each part's angle is refined to half a degree over its ink. Scores are projectionScore
//      in bins of charSize / 4 above the Gaussian mean of sigma half a pitch. The candidate
//      splits off when its ink scores at least 3 times higher along its own angle than along
//      the block's, and the two parts' scores along their own angles sum to at least 1.15
//      times the whole block's along its angle: a part of lines that continue the rest's
//      (lines sloping each their own way) adds to the whole's score as much as it gains on its
//      own, a note of another direction does not.
//   3. Once split, each member goes to the part whose lines it lies on: it leaves its part only
//      where its projection along the other's angle correlates positively, and better than
//      along its own part's, with the other part's ink within the larger of 3 charSize and 1.5
//      pitches of it (above the Gaussian mean as in 2); the tiles' windows straddle both notes
//      where they meet, so a note's words beside the text's line ends took the text's
//      direction. A mark (both sides under half a charSize) lies between the bands of lines
//      and goes with the part of the nearest other member.
//   4. Without tile directions or a pitch nothing splits.
void splitIncoherentBlocks(const PageInk& ink, const TileDirections& tiles, double linePitch,
                           std::vector<TextBlock>& blocks);
