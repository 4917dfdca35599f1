/*
 * Counts the dark pixels in each row of the clipped box and keeps the row with the highest count,
 * reading the pixel buffer directly through its row stride.
 */
#include "pagexml/baseline.h"

#include <algorithm>

#include "QORImage.h"

namespace {
constexpr uint8_t kInkBelow = 128;
}  // namespace

int baselineRow(const QORImage& grayPage, const PageBox& box) {
  const PageBox area = clipBox(box, grayPage.head.width, grayPage.head.height);
  // The fallback comes from the box before clipping: row 100 with height 40 gives 130.
  int bestRow = box.row + box.height * 3 / 4;
  int bestCount = 0;
  if (grayPage.data == nullptr || grayPage.head.width <= 0) return bestRow;
  const uint8_t* pixels = grayPage.data.get();
  const size_t stride = static_cast<size_t>(grayPage.head.bytesPerRow);
  for (int y = area.row; y <= area.row + area.height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * stride;
    int count = 0;
    for (int x = area.col; x <= area.col + area.width; ++x) count += row[x] < kInkBelow;
    // Blank rows must not replace the fallback, hence the test for a count above 0.
    if (count > 0 && count >= bestCount) {
      bestCount = count;
      bestRow = y;
    }
  }
  return bestRow;
}
