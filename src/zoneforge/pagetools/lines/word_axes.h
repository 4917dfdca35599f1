#pragma once
// The long axes of a page's words. A handwritten word (a connected piece of one) is longer along
// its line than across it, turned from the line by the writer's slant, which one writer keeps
// from note to note: a block whose words run across its direction is part of a stack of short
// lines that the tiles, seeing too little of a two-word line, turned the way of a note beside it.

#include <optional>
#include <vector>

struct PageInk;
struct TextBlock;

// pageSlant gives the page's slant (radians): the mean turn from each block's direction to its
// bodies' long axes (notes 1 and 2 of joinCrossingBlocks), 0 where no body has an axis.
double pageSlant(const PageInk& ink, const std::vector<TextBlock>& blocks);

// crossingWordsAngle gives the direction (radians, in [-pi/2, pi/2)) in which the words of the
// components `members`, written in lines along `angle`, run where they run across it (note 3
// of joinCrossingBlocks, `slant` the page's), and nothing where they do not.
std::optional<double> crossingWordsAngle(const PageInk& ink, const std::vector<int>& members,
                                         double angle, double slant);

// joinCrossingBlocks joins each block of `blocks` whose words run across its direction into
// the block nearest it that runs their way, where the block's ink lies better in lines along
// their direction than along its own. `pitch` is the page's line pitch in pixels.
//   1. A body is a component whose larger side reaches charSize. Its long axis is that of its
//      second moments, weighted by its ink times its elongation ((l1 - l2) / (l1 + l2) of the
//      moments); the axes are summed as doubled angles.
//   2. The page's slant is the mean turn from each block's direction to its bodies' axes.
//   3. A block's words run across it when its bodies' axes, less the slant, turn more than 45
//      degrees from its direction, over at least 3 bodies whose doubled angles agree (their
//      weighted sum at least a quarter of their ink): the found lines would run nearer across
//      its words than along them.
//   4. Where its ink scores higher along its words' direction (refinedBlockAngle about it)
//      than along its own (projectionScore above its Gaussian mean of sigma half a pitch, on a
//      grid of charSize / 8), the block joins the block whose box lies nearest its own, at
//      most one `pitch` away, among those whose direction lies within 15 degrees of the words'
//      (the tolerance of a group of tiles). The block joined keeps its direction; a block whose
//      words run across it is never joined into.
//   5. A page of one block is left as it is (nothing to join).
// It gives, per block left, the index it had before or -1 where it took another block in;
// nothing where no block joined. The blocks joined away are removed, the others keep their order.
std::vector<int> joinCrossingBlocks(const PageInk& ink, double pitch,
                                    std::vector<TextBlock>& blocks);
