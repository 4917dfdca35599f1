#include "refine.h"

#include <algorithm>
#include <cstdint>

#include "QORGlobalBinarization.h"
#include "QORImage.h"
#include "QORLWConnectedComponents.h"
#include "pagefile/attributes.h"
#include "pagefile/zone_ink.h"
#include "pagefile/zone_attributes.h"
#include "segmentation/ink_box.h"
#include "segmentation/zone_pass.h"

namespace {

// kSearchMargin is how far around a zone components are looked for; kReach is how far a
// component may stick out of the zone on any side and still be taken in.
constexpr int64_t kSearchMargin = 100;
constexpr int64_t kReach = 15;
// kSnapReach is how far a cut on ink may move to reach a blank column.
constexpr int kSnapReach = 10;

// atLeastOne moves a grown left or top edge at 0 or 1 (or before the page) to 1.
int64_t atLeastOne(int64_t edge) { return edge < 2 ? 1 : edge; }

// toIntSaturated keeps a value in the int range, so that a rectangle far off the page stays
// off the page when it is handed on as a ZoneRect.
int toIntSaturated(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// columnInkCounts counts, for each of the `width` columns starting at page column x, the ink
// pixels of rows y .. y + height - 2 in columns x .. x + width - 2 (the last column and row are
// not counted). Pixels outside the page count as blank.
std::vector<int> columnInkCounts(const QORImage& page, int64_t x, int64_t y, int64_t width,
                                 int64_t height) {
  std::vector<int> counts(static_cast<size_t>(std::max<int64_t>(width, 0)), 0);
  const int64_t firstColumn = std::max<int64_t>(x, 0);
  const int64_t lastColumn = std::min<int64_t>(x + width - 2, page.head.width - 1);
  const int64_t firstRow = std::max<int64_t>(y, 0);
  const int64_t lastRow = std::min<int64_t>(y + height - 2, page.head.height - 1);
  const uint8_t* pixels = page.qorGetImageData();
  if (pixels == nullptr) return counts;
  for (int64_t j = firstRow; j <= lastRow; ++j) {
    const uint8_t* row = pixels + j * page.head.bytesPerRow;
    for (int64_t i = firstColumn; i <= lastColumn; ++i) {
      if (row[i] == 0) ++counts[i - x];
    }
  }
  return counts;
}

}  // namespace

int64_t overlapArea(const ZoneRect& a, const ZoneRect& b) {
  const int64_t width = std::min(int64_t{a.col} + a.width, int64_t{b.col} + b.width) -
                        std::max(int64_t{a.col}, int64_t{b.col});
  const int64_t height = std::min(int64_t{a.row} + a.height, int64_t{b.row} + b.height) -
                         std::max(int64_t{a.row}, int64_t{b.row});
  if (width <= 0 || height <= 0) return 0;
  return width * height;
}

std::vector<int> snapCutsToGaps(const std::vector<int>& cuts, std::vector<int>& profile) {
  const int n = static_cast<int>(cuts.size());
  const int size = static_cast<int>(profile.size());
  for (int cut : cuts) {
    if (cut < 0 || cut >= size) return cuts;
  }
  std::vector<int> extended;
  extended.reserve(n + 2);
  extended.push_back(0);
  extended.insert(extended.end(), cuts.begin(), cuts.end());
  extended.push_back(size - 1);

  for (int k = 1; k <= n; ++k) {
    const int cut = extended[k];
    if (profile[cut] != 0) continue;
    int j = cut;
    while (profile[j] == 0 && j > 0) --j;
    int m = cut;
    while (profile[m] == 0 && m < size - 1) ++m;
    std::fill(profile.begin() + j, profile.begin() + m + 1, 1);
  }

  std::vector<int> snapped;
  snapped.reserve(n);
  for (int k = 1; k <= n; ++k) {
    const int cut = extended[k];
    int result = cut;
    if (profile[cut] != 0) {
      const int from = std::max(extended[k - 1], cut - kSnapReach);
      const int to = std::min(extended[k + 1], cut + kSnapReach);
      for (int f = from; f <= to; ++f) {
        if (profile[f] == 0) {
          result = f;
          break;
        }
      }
    }
    snapped.push_back(result);
  }
  return snapped;
}

bool refineZone(ZoneRect& zone, std::vector<int>& cuts, const QORImage& binarizedPage) {
  const int64_t pageWidth = binarizedPage.head.width;
  const int64_t pageHeight = binarizedPage.head.height;
  const int64_t x = zone.col, y = zone.row, w = zone.width, h = zone.height;

  const int64_t x0 = std::max<int64_t>(0, x - kSearchMargin);
  const int64_t y0 = std::max<int64_t>(0, y - kSearchMargin);
  const int64_t x1 = std::min(pageWidth - 2, x + w + kSearchMargin);
  const int64_t y1 = std::min(pageHeight - 2, y + h + kSearchMargin);
  if (x1 - x0 < 0 || y1 - y0 < 0) return false;

  int64_t left = atLeastOne(x), top = atLeastOne(y), right = x + w, bottom = y + h;
  if (x1 > x0 && y1 > y0) {
    const QORImage window = binarizedPage.qorSubImage(
        static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
        static_cast<int>(y1 - y0));
    QORLWConnectedComponents components;
    components.qorComputeComponents(window);
    for (const QORLWComponent& c : components.components) {
      const int64_t cx = c.left + x0, cy = c.top + y0;
      const int64_t cw = int64_t{c.right} - c.left + 1, ch = int64_t{c.bottom} - c.top + 1;
      const ZoneRect box{static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(cw),
                         static_cast<int>(ch)};
      if (overlapArea(box, zone) <= 0) continue;
      if (cx < x - kReach || cy < y - kReach || cx + cw > x + w + kReach ||
          cy + ch > y + h + kReach) {
        continue;
      }
      left = atLeastOne(std::min(left, cx));
      top = atLeastOne(std::min(top, cy));
      right = std::min(pageWidth, std::max(right, cx + cw));
      bottom = std::min(pageHeight, std::max(bottom, cy + ch));
    }
  }
  if (right - left < 0 || bottom - top < 0) return false;

  const ZoneRect grown{toIntSaturated(left), toIntSaturated(top), toIntSaturated(right - left),
                       toIntSaturated(bottom - top)};
  QORImage grownImage = cutZoneImage(binarizedPage, grown);
  eraseSpecks(grownImage);
  const QORRectShape ink = inkBoundingBox(grownImage);

  const int64_t refinedX = left + ink.x - 1;
  const int64_t refinedY = top + ink.y - 1;
  const int64_t refinedWidth = int64_t{ink.width} + 2;
  const int64_t refinedHeight = int64_t{ink.height} + 2;
  for (int& cut : cuts) cut = toIntSaturated(cut + x - refinedX);
  std::vector<int> profile =
      columnInkCounts(binarizedPage, refinedX, refinedY, refinedWidth, refinedHeight);
  cuts = snapCutsToGaps(cuts, profile);
  zone.col = static_cast<int>(refinedX);
  zone.row = static_cast<int>(refinedY);
  zone.width = static_cast<int>(refinedWidth);
  zone.height = static_cast<int>(refinedHeight);
  return true;
}

std::u16string refineZoneLine(const std::u16string& zoneLine, const QORImage& binarizedPage) {
  if (getAttribute(zoneLine, kStatus) == u"MISSING") return zoneLine;
  ZoneRect zone = readZoneRect(zoneLine);
  std::vector<int> cuts = readIntList(zoneLine, kOffsets);
  if (!refineZone(zone, cuts, binarizedPage)) return zoneLine;
  std::u16string line = zoneLine;
  writeZoneRect(line, zone);
  setAttribute(line, kOffsets, widen(joinInts(cuts)), false);
  return line;
}

void runRefine(const std::u16string& imagePath, const std::u16string& inputPath,
               const std::u16string& outputPath, Notices& notices) {
  // The pass hands every zone the binarized page, masked to the zone's outline when it has one.
  const QORImage binarized =
      QORGlobalBinarization(128).qorBinarizeImage(loadRequiredPageAsIs(imagePath));
  ZoneInkPage ink(binarized);
  rewriteTextLineZones(binarized, inputPath, outputPath,
                       [&ink, &notices](const std::u16string& zoneLine,
                                        const QORImage& binarizedPage) {
                         const ZoneGeometry geometry =
                             readZoneGeometry(zoneLine, binarizedPage.head.width,
                                              binarizedPage.head.height, &notices.lines);
                         return std::vector<std::u16string>{refineZoneLine(
                             zoneLine, ink.pageFor(geometry, readZoneRect(zoneLine)))};
                       });
}
