#pragma once
// A found line holding two rows (or a row and part of a note written another way) segmented
// again on its own: the direction its components' ink runs in, and whether the new lines are
// taken.

#include <cstddef>
#include <vector>

struct PageInk;

// groupAngle gives the direction (radians from the page's x axis, y down, in [-pi/2, pi/2))
// along which the ink of the components `members` of `ink` lies most in bands of lines `pitch`
// pixels apart: projectionScore of the ink pixels on a grid of `cell` pixels, above its
// Gaussian mean of sigma half a pitch, over 36 directions 5 degrees apart and then to half a
// degree within 5 degrees of the best. `angle` (the block's) is returned for fewer than two
// pixels, and wherever the best scores no more than 1.1 times as high as it does.
double groupAngle(const PageInk& ink, const std::vector<int>& members, double angle,
                  double pitch, double cell);

// RepairFigures compares found lines with their components segmented again: the thick ink
// (in bins of a pitch along a line whose ink spreads across it by more than 0.35 pitch) and
// all the ink of the found lines and how many of them hold ink, and the thick ink of the new
// lines and how many there are.
struct RepairFigures {
  double thick = 0.0;
  double ink = 0.0;
  size_t lines = 0;
  double repairedThick = 0.0;
  size_t repairedLines = 0;
};

// needsRepair tells whether found lines hold more than a fifth of their ink thick.
bool needsRepair(const RepairFigures& f);

// takesRepair tells whether the new lines replace the found ones: one or two more of them
// (rows the found lines merged; more would cut words apart across a line), holding less than
// half as much thick ink.
bool takesRepair(const RepairFigures& f);
