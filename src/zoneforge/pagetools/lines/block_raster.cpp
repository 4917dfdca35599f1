/*
 * Fits a level grid around a block's components and counts their ink in it. The frame is made
 * first from the component corners, and the raster must be filled with that same frame and member
 * list, since its size and its unchecked cell indices rest on the frame's origin.
 */
#include "pagetools/lines/block_raster.h"

#include <algorithm>
#include <limits>

#include "pagetools/lines/page_ink.h"

BlockFrame makeBlockFrame(const PageInk& ink, const std::vector<int>& members, double angle,
                          double cell) {
  BlockFrame frame;
  frame.cosA = std::cos(angle);
  frame.sinA = std::sin(angle);
  frame.cell = cell;
  double minU = std::numeric_limits<double>::max();
  double minV = std::numeric_limits<double>::max();
  for (int index : members) {
    forEachCorner(ink.components[static_cast<size_t>(index)], [&](double x, double y) {
      minU = std::min(minU, frame.u(x, y));
      minV = std::min(minV, frame.v(x, y));
    });
  }
  // Leaves a margin of one to two pixels: a smallest u of 10.3 gives u0 = 9. Columns and rows of
  // the members thus stay positive, where a cast to int rounds down.
  frame.u0 = std::floor(minU) - 1.0;
  frame.v0 = std::floor(minV) - 1.0;
  return frame;
}

BlockRaster rasterizeBlock(const PageInk& ink, const std::vector<int>& members,
                           const BlockFrame& frame) {
  BlockRaster raster;
  double maxU = 0.0;
  double maxV = 0.0;
  for (int index : members) {
    forEachCorner(ink.components[static_cast<size_t>(index)], [&](double x, double y) {
      maxU = std::max(maxU, frame.column(frame.u(x, y)));
      maxV = std::max(maxV, frame.row(frame.v(x, y)));
    });
  }
  // maxU is already in cells: 7.4 gives 9 columns, 0 to 8, one more than the ink needs.
  raster.columns = static_cast<int>(maxU) + 2;
  raster.rows = static_cast<int>(maxV) + 2;
  raster.ink.assign(static_cast<size_t>(raster.columns) * static_cast<size_t>(raster.rows), 0);
  for (int index : members) {
    forEachInkPixel(ink, index, [&](int x, int y) {
      const double px = x + 0.5;
      const double py = y + 0.5;
      const int column = static_cast<int>(frame.column(frame.u(px, py)));
      const int row = static_cast<int>(frame.row(frame.v(px, py)));
      uint16_t& count = raster.ink[static_cast<size_t>(row) * raster.columns + column];
      if (count < 65535) ++count;
    });
  }
  return raster;
}
