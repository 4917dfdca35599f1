#pragma once
// -lines: the text lines of a handwritten page as polygons and baselines, in reading order.

#include <vector>

#include "QORShape.h"

class QORImage;

// FoundLine is one text line: its outline (page pixels, clockwise on the page when the block is
// level) and its baseline in writing order (the first point is the one furthest along the
// block's direction, the rightmost on a level line).
struct FoundLine {
  std::vector<QORPoint> polygon;
  std::vector<QORPoint> baseline;
};

// findLines finds the text lines of a 1-, 8- or 24-bit page binarized at 128.
//   1. Sizes: the stroke width and the letter size charSize come from the components
//      (collectPageInk); every other parameter is a multiple of them or of the line pitch.
//   2. Blocks of one writing direction (findTextBlocks) are turned level and counted in cells
//      of charSize / 8 pixels. The blocks are found twice: the second time with the page's
//      pitch from the first (below), which directs every tile by its bands of lines alone;
//      then a block holding a note of another direction is split (splitIncoherentBlocks), and
//      after the gutters a note of tighter pitch beside a block's line ends (tighterNoteMembers);
//      a block whose words run across it joins the block of their direction (joinCrossingBlocks).
//   3. Each block's pitch comes from its own profiles (blockPitch); one more than 1.5 times
//      above or below the page's pitch (the blocks' pitch at the middle of their components)
//      gives way to the page's. In each block, medial lines from slice profiles
//      (findMedialLines: matched step by step with their neighbours' moves, and carried on
//      beside a neighbour past their ends), a seam between each pair of neighbours (findSeam), and
//      every component given to the line whose band holds most of its ink; a component reaching
//      over more than 1.2 pitches with at least a quarter of its ink in a second band is split
//      along the seams. A line holding less than a quarter of the block's median line ink, and the
//      weaker of two lines closer than 0.5 of the block's median distance between neighbouring
//      lines, are dropped and their ink given out again.
//      In a block whose bodies lie off their medial lines, each body then goes to the line
//      whose curve, fitted through its own bodies, lies nearest (refitBands).
//   4. A line's polygon follows the top and bottom of its ink in bins of a quarter pitch along
//      the block, one pixel outside it (a bin whose span across the line overlaps its
//      neighbour's by less than 2 pixels reaches towards it, so the outline never touches
//      itself; its points lie within the page's outer edges, 0 to width and 0 to height); its
//      baseline joins the medial line's slice points.
//      Where its ink leaves more than 8 charSize empty along the block, the line ends and
//      another begins (pieces under 2 charSize stay with the nearer neighbour), the one
//      further along the block first.
//   5. A line holding more than a fifth of its ink in bins (a pitch along it) spreading across
//      it by more than 0.35 pitch is segmented again as in 3 and 4 together with its
//      neighbours, along their own direction (groupAngle); the new lines replace them where
//      takesRepair accepts them. On a page of two blocks or more, a block's first or last line
//      whose words run across it (wordsAcrossLine) is segmented again along them at their own
//      pitch, its new lines taken where they are two or more.
//      A block whose lines hold more than a fifth of their ink in bins (a pitch along a line)
//      spreading across the line by more than 0.35 pitch takes the lines of its components
//      chained along its direction (chainComponents), outlined as in 4 with a baseline
//      fitted straight, where those hold less than a fifth of that thick ink.
//      A block with thick ink is segmented as in 3 to 5 at its pitchAlternatives as well (the
//      other peaks of its own pitch profile, and the page's pitch where it took its own),
//      keeping the segmentation of least pitchCost.
//      A block with thick ink that is long along its direction, whose sections take directions
//      more than 2 degrees apart (blockSections), is segmented section by section as in 3 to 5
//      where the sections' lines hold less than 0.3 times its thick ink; the pieces of one
//      line in neighbouring sections are joined (joinSectionPieces) before the joins of 7.
//   6. Order: the block with the most ink first, then the blocks whose centre lies right of
//      its centre, then those left of it, each group top to bottom; inside a block, lines
//      top to bottom across the block's direction. A page without ink gives no line.
//   7. Pieces of a line that bends round a corner, in blocks of their own, are joined
//      (joinPlacedPieces; where the ends of two blocks' lines agree on one offset between
//      their rows, the rows are paired in that order) in the place of the piece read first.
//      Then a small line cut off at the edge of another block, lying against a line of that
//      block in its band or along it within its span, is taken into that line
//      (absorbStrayPieces).
std::vector<FoundLine> findLines(const QORImage& page);
