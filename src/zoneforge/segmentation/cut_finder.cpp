#include "cut_finder.h"

#include <algorithm>
#include <cstdint>

#include "QORImage.h"
#include "pagefile/two_means.h"
#include "segmentation/ink_pixel.h"

namespace {

// ColumnGap is a run of blank columns: `start` is its first column, `end` the inked column
// after it.
struct ColumnGap {
  int start;
  int end;
};

constexpr int kPasses = 20;
constexpr int kSpeckCount = 5;        // columns with fewer ink pixels count as empty

// inkProfile counts, per column of the rectangle, the pixels whose gray value is below 128, in
// one pass over the rectangle's rows.
std::vector<int> inkProfile(const QORImage& image, const ZoneRect& rect) {
  const int width = rect.width;
  std::vector<int> profile(static_cast<size_t>(width), 0);
  const uint8_t* pixels = image.qorGetImageData();
  if (pixels == nullptr) return profile;
  const size_t stride = static_cast<size_t>(image.head.bytesPerRow);
  for (int y = rect.row; y < rect.row + rect.height; ++y) {
    const uint8_t* row = pixels + stride * static_cast<size_t>(y);
    switch (image.head.bitsPerPixel) {
      case 24:
        row += 3 * static_cast<size_t>(rect.col);
        for (int x = 0; x < width; ++x) {
          const uint8_t* p = row + 3 * static_cast<size_t>(x);
          profile[x] += colourIsInk(p);
        }
        break;
      case 8:
        row += rect.col;
        for (int x = 0; x < width; ++x) profile[x] += greyIsInk(row[x]);
        break;
      case 1:
        for (int x = 0; x < width; ++x) {
          profile[x] += bitIsInk(row, x + rect.col);
        }
        break;
      default:
        return profile;
    }
  }
  return profile;
}

int thresholdOfPass(int pass, int base) {
  if (pass == 0) return 0;
  return pass % 2 == 1 ? base + pass / 2 : base - pass / 2;
}

// gapsAt lists the blank runs strictly between the leftmost and rightmost inked columns of the
// profile at threshold t (a column is blank when its count is at most t).
std::vector<ColumnGap> gapsAt(const std::vector<int>& profile, int t) {
  std::vector<ColumnGap> gaps;
  const int width = static_cast<int>(profile.size());
  int right = 0;
  for (int x = width - 1; x >= 0; --x) {
    if (profile[x] > t) {
      right = x;
      break;
    }
  }
  int left = -1;
  for (int x = 0; x < width; ++x) {
    if (profile[x] > t) {
      left = x;
      break;
    }
  }
  if (left < 0 || left >= right) return gaps;
  int x = left;
  while (x < right) {
    if (profile[x] > t) {
      ++x;
      continue;
    }
    const int start = x;
    while (profile[x] <= t) ++x;  // stops at `right` at the latest: it is inked
    gaps.push_back({start, x});
    x += 1;
  }
  return gaps;
}

}  // namespace

std::vector<int> findCutColumns(const QORImage& page, const ZoneRect& rect, int cutCount) {
  const int width = rect.width;
  if (rect.height <= 0 || cutCount <= 0 || cutCount >= width) return {};

  std::vector<int> profile = inkProfile(page, rect);
  for (int& v : profile) {
    if (v < kSpeckCount) v = 0;
  }
  const int base = lowClusterMean(profile);

  std::vector<ColumnGap> gaps;
  for (int pass = 0; pass < kPasses; ++pass) {
    gaps = gapsAt(profile, thresholdOfPass(pass, base));
    if (static_cast<int>(gaps.size()) >= cutCount) break;
  }

  std::vector<int> cuts;
  cuts.reserve(static_cast<size_t>(cutCount));
  if (static_cast<int>(gaps.size()) < cutCount) {
    for (int k = 1; k <= cutCount; ++k) {
      cuts.push_back(static_cast<int>(int64_t{width} * k / (cutCount + 1)));
    }
    return cuts;
  }
  std::stable_sort(gaps.begin(), gaps.end(), [](const ColumnGap& a, const ColumnGap& b) {
    return a.end - a.start > b.end - b.start;
  });
  for (int k = 0; k < cutCount; ++k) {
    cuts.push_back(gaps[k].start + (gaps[k].end - gaps[k].start) / 5);
  }
  return cuts;
}
