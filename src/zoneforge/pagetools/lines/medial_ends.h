#pragma once
// The medial lines past their first and last peak, carried on beside their neighbours.

#include "pagetools/lines/medial_lines.h"

// followNeighbours carries each line of `lines` on past its last anchor (and before its first)
// parallel to the nearest line that reaches further that way: the line keeps its distance at
// its end to that neighbour, within `reach` cells of it, so that where a row ends and its
// neighbours slope or fan, its band keeps to the blank beyond its end rather than lying
// level across the neighbour's ink. A line with no such neighbour runs level as before.
void followNeighbours(MedialLines& lines, double reach);
