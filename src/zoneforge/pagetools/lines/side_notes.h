#pragma once
// Text blocks of one writing direction: the main block and the side notes around it.

#include <vector>

struct PageInk;

// TextBlock is a group of components written in one direction: `angle` radians from the
// page's x axis (y down), in [-pi/2, pi/2), and the indices of its components in `ink`.
struct TextBlock {
  double angle = 0.0;
  std::vector<int> members;
  long long ink = 0;
};

// kTileDirections is the number of directions a tile chooses among; tileAngle gives the k-th,
// -90 + 5 * k degrees, in radians, and radians turns degrees into radians.
inline constexpr int kTileDirections = 36;
double radians(double degrees);
double tileAngle(int k);

// TileDirections is the direction findTextBlocks gave each square tile of `tile` pixels,
// `columns` x `rows` row by row: the index k of -90 + 5 * k degrees, or -1 for a tile with too
// little ink.
struct TileDirections {
  int tile = 1;
  int columns = 0;
  int rows = 0;
  std::vector<int> direction;
};

// projectionScore gives the sum of squared counts of the weighted points (x, y, weight)
// projected across the direction `angle` into bins of `bin` pixels: the larger, the more the
// ink lies in lines running in that direction. With `highPass` above 0 it sums the squares of
// the counts less their Gaussian mean (sigma `highPass` bins), so that the step where a block
// ends beside the window scores nothing and only bands of about a line pitch count.
//   1. A point is shared between the two bins nearest its projection, in proportion: points
//      on a grid would otherwise pile into whole bins at 0, 45 and 90 degrees and favour them.
double projectionScore(const std::vector<float>& points, double angle, double bin,
                       double highPass = 0.0);

// refinedBlockAngle gives the angle within 6 degrees of `around`, in steps of half a degree,
// along which the members' ink (sampled on a grid of charSize / 4) projects best
// (projectionScore, bins of a stroke width), in [-pi/2, pi/2); `around` for fewer than 3 samples.
double refinedBlockAngle(const PageInk& ink, const std::vector<int>& members, double around);

// findTextBlocks splits the page's components into blocks of one writing direction, the
// largest first (by ink).
//   1. The page is cut into square tiles of 2 * charSize; each tile with ink gets the
//      direction whose projection score over the ink within 3 * charSize of its centre is
//      largest, among 36 directions 5 degrees apart. Given the page's `linePitch` (pixels,
//      above 0), the score is taken above its Gaussian mean of sigma half that pitch.
//   2. Groups grow from the inkiest tile not yet taken over tiles at most two tiles apart whose
//      directions differ from the first tile's by at most 15 degrees. Groups of fewer than 6
//      tiles or less than 1 % of the page's ink, and tiles without a direction, join the
//      nearest larger group. A page without any larger group is one block.
//   3. A component belongs to the block of the tile holding its box centre; the block's
//      angle is then refined to half a degree over all its ink.
//   4. Blocks whose angles differ by at most 10 degrees join when one lies across the other's
//      direction from it, their spans along it overlapping by half the shorter one, with at
//      most 6 * charSize (or one `linePitch`, where that is more) between them; the larger
//      keeps its angle.
//   5. Blocks lying within larger ones join them (mergeEmbeddedBlocks).
//   6. A page without ink gives no block.
// With `tiles`, the tiles' directions of step 1 are stored there.
std::vector<TextBlock> findTextBlocks(const PageInk& ink, double linePitch = 0.0,
                                      TileDirections* tiles = nullptr);

// mergeEmbeddedBlocks joins each block of `blocks` (largest first) into a larger one whose span
// along and across its direction holds it, when the ink of both within the smaller one's span
// scores at least 1.1 times higher (projectionScore, bins of a stroke width) along the larger
// one's direction than along the smaller one's: a patch of lines whose words slope or wave off
// the block's direction, not a note of its own. The larger block keeps its angle.
//   1. Where the larger block holds at least twice the smaller one's ink within the smaller
//      one's span (the two interleaved), the smaller may reach past the larger's span by a
//      tile (2 * charSize): the patch holds that edge's words.
void mergeEmbeddedBlocks(const PageInk& ink, std::vector<TextBlock>& blocks);
