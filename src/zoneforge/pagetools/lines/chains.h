#pragma once
// Lines built bottom-up: the bodies of a block's components chained to their neighbours along
// the writing, each chain a candidate line that follows the writing's own rows and stops where
// no body lies near enough ahead.

#include <vector>

struct PageInk;

// ChainLine is one chain: its components (indices into the page's ink), bodies and marks, and
// their ink.
struct ChainLine {
  std::vector<int> members;
  long long ink = 0;
};

// chainComponents chains the components `members` of `ink` (a block written at `angle`
// radians from the page's x axis, y down, lines `pitch` pixels apart) into lines, the largest
// ink first (ties in chain order).
//   1. A body is a component whose larger side reaches half a charSize; its place is its ink's
//      centroid. The other components (dots, marks) go to the line of the body whose box lies
//      nearest their box centre, searched within one pitch and then among all bodies.
//   2. Each body may link to each body ahead of it along `angle` (centroid further along)
//      whose box starts at most 3 charSize past the end of its own and whose centroid lies at
//      most half a pitch across from its own. The cost is the gap in charSize (0 for boxes that
//      overlap along the line) plus the square of the offset across in fifths of a pitch.
//      Links are taken cheapest first while each body keeps at most one link ahead and one
//      behind and no chain closes on itself: a body stacked beside a chain stays out of it
//      rather than bridging two lines.
//   3. A chain holding less than a quarter of the middle chain's ink (the chains sorted by
//      ink, the one where half the ink is reached, so that many small pieces do not lower it)
//      joins the chain of the body nearest it, measured as the distance along plus three times
//      the distance across, among the bodies within 3 charSize or 1.5 pitches, whichever is
//      larger; a chain with no such body stays a line of its own.
//   4. No members give no line; members without a body give one line of all of them.
std::vector<ChainLine> chainComponents(const PageInk& ink, const std::vector<int>& members,
                                       double angle, double pitch);
