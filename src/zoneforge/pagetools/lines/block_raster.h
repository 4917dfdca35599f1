#pragma once
// A text block turned level: its frame (writing direction along the columns) and its ink counted
// in square cells.

#include <cmath>
#include <cstdint>
#include <vector>

struct PageInk;

// BlockFrame turns page pixels into block coordinates: u runs along the writing direction
// (angle radians from the page's x axis, y down), v across it, both in pixels, and cells of
// `cell` pixels count from (u0, v0).
struct BlockFrame {
  double cosA = 1.0;
  double sinA = 0.0;
  double u0 = 0.0;
  double v0 = 0.0;
  double cell = 1.0;

  double u(double x, double y) const { return x * cosA + y * sinA; }
  double v(double x, double y) const { return -x * sinA + y * cosA; }
  double x(double u, double v) const { return u * cosA - v * sinA; }
  double y(double u, double v) const { return u * sinA + v * cosA; }
  double column(double u) const { return (u - u0) / cell; }
  double row(double v) const { return (v - v0) / cell; }
};

// BlockRaster is the ink count of each cell of a block, `columns` x `rows`, row by row.
struct BlockRaster {
  int columns = 0;
  int rows = 0;
  std::vector<uint16_t> ink;

  uint16_t at(int column, int row) const {
    return ink[static_cast<size_t>(row) * static_cast<size_t>(columns) + column];
  }
};

// makeBlockFrame gives the frame of the components `members` of `ink` turned by `angle`, with
// cells of `cell` pixels whose first column and row hold the members' smallest u and v.
BlockFrame makeBlockFrame(const PageInk& ink, const std::vector<int>& members, double angle,
                          double cell);

// rasterizeBlock counts the members' ink pixels in the frame's cells; the raster spans every
// member pixel. Counts saturate at 65535.
BlockRaster rasterizeBlock(const PageInk& ink, const std::vector<int>& members,
                           const BlockFrame& frame);
