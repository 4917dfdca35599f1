#pragma once
// Separating seams between neighbouring medial lines of a block turned level.

#include <vector>

struct BlockRaster;

// findSeam gives, for every column of the raster, the row (in cells) of the cheapest path
// between the medial lines `upper` and `lower` (rows per column): each step moves at most one
// row, the cost of a cell is its ink summed over its 3 x 3 neighbourhood plus a pull towards
// the middle of the two lines, and the path keeps at least one row away from both lines.
// `energy` is the raster's ink summed over each cell's 3 x 3 neighbourhood (blurEnergy).
//   1. Where the lines are fewer than 3 rows apart (or cross), the seam runs midway.
std::vector<float> findSeam(const BlockRaster& energy, const std::vector<float>& upper,
                            const std::vector<float>& lower);

// blurEnergy gives the raster with each cell's count replaced by the sum over its 3 x 3
// neighbourhood (saturating at 65535).
BlockRaster blurEnergy(const BlockRaster& raster);
