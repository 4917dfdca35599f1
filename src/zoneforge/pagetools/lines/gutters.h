#pragma once
// Gutters: the blank between two notes written side by side in one block's direction.

#include "pagetools/lines/block_raster.h"

// Gutter is a blank band of a level block's raster, columns `first` .. `last` - 1 over rows
// `top` .. `bottom` - 1, with ink on both sides of it.
struct Gutter {
  int first = 0;
  int last = 0;
  int top = 0;
  int bottom = 0;
};

// findGutter gives the tallest blank band of the raster at least 1.5 `charCells` and half a
// `pitch` wide and 3 `pitch` cells tall beside whose both edges, within 4 `charCells`, at least
// 0.4 of its rows hold ink: a note of shorter lines written beside the ends of another note's
// lines, which shares their direction but not their rows. Without one it gives a band of no
// rows.
//   1. Rows between lines are blank on both sides, hence 0.4 and not all the rows.
//   2. Half a pitch: where marks make `charCells` small (a third of a letter's body), 1.5 of
//      them is a gap between words.
Gutter findGutter(const BlockRaster& raster, double charCells, double pitch);
