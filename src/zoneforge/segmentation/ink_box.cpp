/*
 * Produces an 8-bit grey image of a zone, whitens small specks in such an image, and finds the box
 * around its dark pixels. The functions share no state; each works on the image it is given.
 * Specks have to be erased before the box is measured, since a lone dot counts as ink and can
 * widen it.
 */
#include "ink_box.h"

#include <algorithm>
#include <vector>

#include "QORImage.h"
#include "QORImageConverter.h"
#include "QORLWConnectedComponents.h"

namespace {

// kGrayKind is the image kind of QORImageConverter::qorConvertImage for 8-bit gray.
constexpr int kGrayKind = 2;

// firstDiffering returns the first index whose count differs from the smallest count, or
// counts.size() when every count equals it.
int firstDiffering(const std::vector<int>& counts, int least) {
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] != least) return static_cast<int>(i);
  }
  return static_cast<int>(counts.size());
}

// lastDiffering returns the last index whose count differs from the smallest count, or -1.
int lastDiffering(const std::vector<int>& counts, int least) {
  // The counter stays one above the index, because an unsigned value could not drop below zero to
  // end the loop.
  for (size_t i = counts.size(); i > 0; --i) {
    if (counts[i - 1] != least) return static_cast<int>(i - 1);
  }
  return -1;
}

}  // namespace

QORImage grayZoneImage(const QORImage& page, const ZoneRect& rect) {
  QORImage zone = cutZoneImage(page, rect);
  if (!zone.qorHasImageData()) return QORImage(rect.width, rect.height, 8);
  if (zone.head.bitsPerPixel == 8) return zone;
  return QORImageConverter::qorConvertImage(zone, kGrayKind);
}

QORRectShape inkBoundingBox(const QORImage& image) {
  const int width = image.head.width;
  const int height = image.head.height;
  if (width <= 0 || height <= 0) return QORRectShape(0, 0, 0, 0);
  const QORRectShape whole(0, 0, width, height);
  if (!image.qorHasImageData() || image.head.bitsPerPixel != 8) return whole;

  std::vector<int> columns(width, 0);
  std::vector<int> rows(height, 0);
  const uint8_t* pixels = image.qorGetImageData();
  const int64_t stride = image.head.bytesPerRow;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + y * stride;
    int dark = 0;
    for (int x = 0; x < width; ++x) {
      if (row[x] < 128) {
        ++columns[x];
        ++dark;
      }
    }
    rows[y] = dark;
  }

  // With column counts 1, 1, 4, 6, 1 the least is 1, so left is 2, right is 3 and the box is 2
  // columns wide.
  const int leastColumn = *std::min_element(columns.begin(), columns.end());
  const int leastRow = *std::min_element(rows.begin(), rows.end());
  const int left = firstDiffering(columns, leastColumn);
  const int right = lastDiffering(columns, leastColumn);
  const int top = firstDiffering(rows, leastRow);
  const int bottom = lastDiffering(rows, leastRow);
  // When all counts are equal, the first index is the size and the last is -1, so right < left or
  // bottom < top holds.
  if (right < left || left < 0 || right >= width || bottom < top || top < 0 || bottom >= height) {
    return whole;
  }
  return QORRectShape(left, top, right - left + 1, bottom - top + 1);
}

void eraseSpecks(QORImage& image) {
  QORLWConnectedComponents components;
  if (!components.qorComputeComponents(image)) return;
  for (const QORLWComponent& c : components.qorGetComponents()) {
    // Box edges are inclusive: rows 4 to 6 make 3 and can be erased, rows 4 to 7 make 4 and are
    // kept.
    if (c.bottom - c.top + 1 > 3 || c.right - c.left + 1 > 3) continue;
    for (int y = c.top; y <= c.bottom; ++y) {
      for (int x = c.left; x <= c.right; ++x) image.qorSetPixel(x, y, 255);
    }
  }
}
