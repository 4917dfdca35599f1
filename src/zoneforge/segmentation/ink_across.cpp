#include "segmentation/ink_across.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "QORImage.h"

namespace {

constexpr int kInkSum = 128 * 1000;  // weighted sum below which a colour pixel's grey is ink

bool isInk(const uint8_t* row, int bits, int x) {
  switch (bits) {
    case 1:
      return ((row[x >> 3] >> (7 - (x & 7))) & 1) == 0;
    case 8:
      return row[x] < 128;
    case 24: {
      const uint8_t* p = row + 3 * static_cast<size_t>(x);
      return 299 * p[0] + 587 * p[1] + 114 * p[2] < kInkSum;
    }
    default:
      return false;
  }
}

// inComponentOf tells whether the 8-connected ink component of the zone that holds pixel
// (c, r) has at least `pixels` pixels, looking at no more than that many.
bool inComponentOf(const QORImage& image, const ZoneRect& rect, int c, int r, int pixels) {
  const uint8_t* data = image.qorGetImageData();
  const size_t stride = static_cast<size_t>(image.head.bytesPerRow);
  const int bits = image.head.bitsPerPixel;
  const auto ink = [&](int cc, int rr) {
    return cc >= 0 && cc < rect.width && rr >= 0 && rr < rect.height &&
           isInk(data + stride * static_cast<size_t>(rect.row + rr), bits, rect.col + cc);
  };
  std::vector<std::pair<int, int>> seen{{c, r}};
  for (size_t next = 0; next < seen.size(); ++next) {
    const auto [pc, pr] = seen[next];
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        const std::pair<int, int> q{pc + dc, pr + dr};
        if (!ink(q.first, q.second) || std::find(seen.begin(), seen.end(), q) != seen.end()) {
          continue;
        }
        seen.push_back(q);
        if (static_cast<int>(seen.size()) >= pixels) return true;
      }
    }
  }
  return static_cast<int>(seen.size()) >= pixels;
}

}  // namespace

int inkAcross(const QORImage& image, const ZoneRect& rect, const BaselineSlant& slant, int x,
              int componentPixels) {
  const uint8_t* pixels = image.qorGetImageData();
  if (pixels == nullptr || x < 0 || x >= rect.width ||
      slant.slope.size() < static_cast<size_t>(rect.width) ||
      slant.row.size() < static_cast<size_t>(rect.width)) {
    return 0;
  }
  const int bits = image.head.bitsPerPixel;
  const size_t stride = static_cast<size_t>(image.head.bytesPerRow);
  // The pixel of row r that lands on x lies near x less the slope times its height; its
  // neighbours are looked at too, since the slope and the baseline row change from column to
  // column.
  int ink = 0;
  for (int r = 0; r < rect.height; ++r) {
    const uint8_t* row = pixels + stride * static_cast<size_t>(rect.row + r);
    const double centre = r + 0.5;
    const int near = x - static_cast<int>(std::lround(slant.slope[x] * (centre - slant.row[x])));
    for (int c = near - 1; c <= near + 1; ++c) {
      if (c < 0 || c >= rect.width) continue;
      const double along = c + 0.5 + slant.slope[c] * (centre - slant.row[c]);
      if (static_cast<int>(std::floor(along)) == x && isInk(row, bits, rect.col + c) &&
          inComponentOf(image, rect, c, r, componentPixels)) {
        ++ink;
      }
    }
  }
  return ink;
}
