#pragma once
// The medial lines past their first and last peak, carried on beside their neighbours.

#include "pagetools/lines/medial_lines.h"

struct BlockRaster;

// followNeighbours carries each line of `lines` (rows of `raster`, `lines.pitch` set) on past
// its last anchor, and before its first, parallel to the nearest line that reaches further
// that way, within `reach` cells of it at the end: where a row ends beside rows that slope or
// fan, its band keeps to the blank beyond its end rather than lying level across the
// neighbour's ink.
//   1. A line whose own row (within a quarter pitch of it) holds more than half as much ink
//      over the `run` columns past its end as over the `run` columns before it goes on
//      level: its peak merged into a neighbour's that closed in on it, its row goes on.
//   2. A line with no neighbour reaching further runs level, as before.
void followNeighbours(const BlockRaster& raster, MedialLines& lines, double reach, int run);
