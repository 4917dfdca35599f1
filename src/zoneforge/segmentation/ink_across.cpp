#include "segmentation/ink_across.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "QORImage.h"
#include "segmentation/ink_pixel.h"

namespace {

// ZonePixels reads the ink of one zone of an image.
class ZonePixels {
 public:
  ZonePixels(const QORImage& image, const ZoneRect& rect)
      : data_(image.qorGetImageData()),
        stride_(static_cast<size_t>(image.head.bytesPerRow)),
        bits_(image.head.bitsPerPixel),
        rect_(rect) {}

  // ink tells whether zone pixel (c, r) is ink; outside the zone it is not.
  bool ink(int c, int r) const {
    return c >= 0 && c < rect_.width && r >= 0 && r < rect_.height &&
           pixelIsInk(data_ + stride_ * static_cast<size_t>(rect_.row + r), bits_, rect_.col + c);
  }

  // inComponentOf tells whether the 8-connected component that holds ink pixel (c, r) has at
  // least `pixels` pixels, looking at no more than that many.
  bool inComponentOf(int c, int r, int pixels) {
    seen_.assign(1, {c, r});
    for (size_t next = 0; next < seen_.size(); ++next) {
      const auto [pc, pr] = seen_[next];
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          const std::pair<int, int> q{pc + dc, pr + dr};
          if (!ink(q.first, q.second) || std::find(seen_.begin(), seen_.end(), q) != seen_.end()) {
            continue;
          }
          seen_.push_back(q);
          if (static_cast<int>(seen_.size()) >= pixels) return true;
        }
      }
    }
    return static_cast<int>(seen_.size()) >= pixels;
  }

 private:
  const uint8_t* data_;
  size_t stride_;
  int bits_;
  ZoneRect rect_;
  std::vector<std::pair<int, int>> seen_;
};

}  // namespace

double BaselineSlant::slope(int c) const { return baselineSlopeAt(baseline_, col_ + c + 0.5); }

double BaselineSlant::row(int c) const {
  return baselineRowAt(baseline_, col_ + c + 0.5) - top_ - shift_[static_cast<size_t>(c)];
}

bool crossesInk(const QORImage& image, const ZoneRect& rect, const BaselineSlant& slant,
                const LineInk& line, int x) {
  const std::vector<int>& profile = line.profile;
  if (image.qorGetImageData() == nullptr || x < 0 || x >= rect.width || rect.height <= 0 ||
      slant.width() < rect.width || static_cast<int>(profile.size()) < rect.width) {
    return false;
  }
  const double slope = slant.slope(x);
  const double base = slant.row(x);
  // columnAt is the column of row r on the segment: the least c with c + 0.5 + slope * (r + 0.5
  // - base) >= x.
  const auto columnAt = [&](int r) {
    return static_cast<int>(std::ceil(x - 0.5 - slope * (r + 0.5 - base)));
  };
  const int firstRow = std::max(0, line.inkTop);
  const int lastRow = std::min(rect.height - 1, line.inkBottom);
  if (firstRow > lastRow) return false;
  // A segment whose columns are all blank in the profile crosses no ink that counts: most cuts
  // in a gap wider than the segment's lean are settled without reading a pixel.
  const int top = columnAt(firstRow);
  const int bottom = columnAt(lastRow);
  const int left = std::max(0, std::min(top, bottom));
  const int right = std::min(rect.width - 1, std::max(top, bottom));
  bool inked = false;
  for (int c = left; c <= right && !inked; ++c) inked = profile[static_cast<size_t>(c)] > 0;
  if (!inked) return false;

  ZonePixels pixels(image, rect);
  const int componentPixels = speckPixels(line.stroke);
  for (int r = firstRow; r <= lastRow; ++r) {
    const int c = columnAt(r);
    if (c >= 0 && c < rect.width && profile[static_cast<size_t>(c)] > 0 && pixels.ink(c, r) &&
        pixels.inComponentOf(c, r, componentPixels)) {
      return true;
    }
  }
  return false;
}
