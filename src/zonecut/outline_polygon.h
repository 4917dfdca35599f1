#pragma once
// Outline polygons of connected components: the closed path through the background pixels
// that touch a component's ink.

#include "QORImage.h"
#include "QORLWConnectedComponents.h"
#include "vertex.h"

// componentPolygon returns the outline of `component` in page coordinates, or an empty polygon.
//   1. The component's ink is drawn into a white image with a one-pixel border on every side.
//   2. For g = 2, 3, ... while g is below the larger padded side, the gaps of length g are
//      closed (closeGaps) and the outer boundary traced; the first trace in which consecutive
//      pixels, the last and the first included, are at most 2 apart (integer part of the
//      distance) is the outline, after removeCollinearPoints.
//   3. An empty trace gives the empty polygon. When every g fails, the outline is the
//      component's box grown by one pixel on every side, as 4 corners.
Polygon componentPolygon(const QORLWComponent& component);

// closeGaps returns a copy of the 8-bit image in which ink (0) is bridged over gaps of length g:
//   1. In every row, pixels j and j + g both 0 (j from 0 to width - g - 1) make pixels
//      j .. j + g - 1 of the copy 0; likewise down every column. Both read the input only.
//   2. Then, on the copy itself and in raster order of each 2 x 2 block's top-left pixel, a
//      block whose one diagonal is 0 and whose other diagonal is not becomes all 0; a change
//      is seen by the blocks examined after it.
QORImage closeGaps(const QORImage& image, int g);

// traceOuterBoundary returns the background pixels (value 255) that have a 4-neighbour of
// value 0, in order once around, as (column, row) pairs; empty when there are none.
//   1. Boundary pixels with fewer than 2 of their 8 neighbours on the boundary are dropped
//      until none is left (dead ends and isolated pixels go).
//   2. From the first remaining pixel in raster order, 8-neighbour distances are counted along
//      the boundary, neighbours taken in the order (0,1), (1,1), (1,0), (1,-1), (0,-1),
//      (-1,-1), (-1,0), (-1,1). The farthest pixel F is the first one found at the largest
//      distance.
//   3. The result is the descent from F to the start, followed by the second descent that
//      begins at F's first neighbour still carrying a distance, in reverse.
Polygon traceOuterBoundary(const QORImage& image);

// removeCollinearPoints repeatedly removes the middle corner of the first triple of
// consecutive corners (i, i + 1, i + 2, indices taken around the polygon) whose signed area is
// 0, until no triple has area 0. Two corners, or one, always form such a triple, so a polygon
// whose corners all lie on one line loses every corner; one that keeps any keeps at least 3.
void removeCollinearPoints(Polygon& polygon);
