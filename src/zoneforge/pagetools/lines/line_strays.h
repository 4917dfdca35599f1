#pragma once
// -lines: small found lines cut off at the edge of another block, given to the line there.

#include <vector>

#include "QORShape.h"
#include "pagetools/lines/line_joins.h"

// absorbStrayPieces takes each small found line that lies against a line of another block, in
// that line's band, into that line, and drops it from `lines` (the others keep their order).
//   1. A line is small when it holds less than half the page's median line ink (the lines'
//      ink sorted, the middle one). Where the tiles' directions stray, a block's edge cuts
//      through the lines of a neighbouring note or takes a few of their words: the piece left
//      over is a line of its own, too short for one, lying against the line it was cut from.
//   2. It goes to the nearest line of another block that holds at least 3 times its ink (the
//      piece at most a quarter of the joined line's ink: a larger piece is mostly a short line
//      of its own or words of the next line, whose ink would leave the target less than 3
//      parts in 4 of one written line), whose outline lies within 0.2 of the piece's block
//      pitch of its own (outlineGap), and whose baseline, its end edges carried on, passes
//      within half that line's pitch of the piece's box centre; with none, it stays. A short line
//      of a note of its own (its last line, a line of two words) lies a blank from any other note's
//      lines, or across their band, and stays.
//      A small line lying along a line of another block that holds more ink, at least 0.8 of
//      its span along that line's direction within that line's span, its box centre within
//      0.35 of that line's pitch of its baseline and its box within 0.2 of the piece's block
//      pitch of that line's box, goes to it too, whatever its share of the joined ink and
//      however far apart the outlines (a few words of the line, beside it in its band, that
//      a block's edge cut off) - the nearest such line, by outline gap, among the others.
//   3. Small lines are taken smallest first, each into its target's outline as it stands
//      (bridgeOutlines; a piece lying along its target is merged with it along the target's
//      direction first, mergeAlong), or else its convex hull (a piece hooked round the
//      target's end); the target keeps its baseline. Where every bridge of both would make the
//      outline touch itself (the piece lies across the target's outline), the piece stays a line of
//      its own: dropped, its ink would lie in no line at all.
void absorbStrayPieces(std::vector<PlacedLine>& lines);

// outlineGap gives the distance in pixels between two outlines (rings of at least 3 points): 0
// where the first point of one lies inside the other or an edge of one crosses an edge of the
// other, else the least distance between an edge of one and an edge of the other.
double outlineGap(const std::vector<QORPoint>& a, const std::vector<QORPoint>& b);

// acrossBaseline gives the distance from (x, y) to `baseline` (at least 2 points), its first and
// last edges carried on past their ends: how far across the line's band the point lies,
// wherever along the line.
double acrossBaseline(const std::vector<QORPoint>& baseline, double x, double y);
