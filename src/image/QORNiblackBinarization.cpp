#include "QORNiblackBinarization.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "QORImageConverter.h"
#include "QORLWConnectedComponents.h"

namespace {

struct Parameters {
  int32_t halfWidth;
  int32_t halfHeight;
  uint64_t k;          // |trunc(k * 100)|, at least 1
  uint64_t blank;      // a window whose variance is not above this is blank
  int64_t minEdge;
};

// WindowSums holds the two-dimensional prefix sums of the gray values and of their squares
// for the rows that the windows of the current row need, advanced one row at a time. Prefix
// row k sums image rows 0 .. k - 1; a ring of 2 * halfHeight + 2 rows (at most height + 1,
// which makes it the whole-image table) holds every row a window can ask for.
class WindowSums {
 public:
  WindowSums(const uint8_t* gray, int32_t width, int32_t height, int32_t halfHeight)
      : gray_(gray),
        width_(width),
        ringRows_(static_cast<int32_t>(
            std::min<int64_t>(2 * int64_t{halfHeight} + 2, int64_t{height} + 1))),
        sums_(static_cast<size_t>(ringRows_) * static_cast<size_t>(width + 1), 0),
        squares_(sums_.size(), 0) {}

  // buildTo makes prefix rows up to `k` available.
  void buildTo(int32_t k) {
    while (built_ < k) {
      const uint64_t* s0 = sumRow(built_);
      const uint64_t* q0 = squareRow(built_);
      uint64_t* s1 = sumRow(built_ + 1);
      uint64_t* q1 = squareRow(built_ + 1);
      const uint8_t* row = gray_ + static_cast<int64_t>(built_) * width_;
      uint64_t s = 0;
      uint64_t q = 0;
      s1[0] = 0;
      q1[0] = 0;
      for (int32_t x = 0; x < width_; ++x) {
        const uint64_t v = row[x];
        s += v;
        q += v * v;
        s1[x + 1] = s0[x + 1] + s;
        q1[x + 1] = q0[x + 1] + q;
      }
      ++built_;
    }
  }

  uint64_t* sumRow(int32_t k) { return sums_.data() + offset(k); }
  uint64_t* squareRow(int32_t k) { return squares_.data() + offset(k); }

 private:
  size_t offset(int32_t k) const {
    return static_cast<size_t>(k % ringRows_) * static_cast<size_t>(width_ + 1);
  }

  const uint8_t* gray_;
  int32_t width_;
  int32_t ringRows_;
  std::vector<uint64_t> sums_;
  std::vector<uint64_t> squares_;
  int32_t built_ = 0;
};

// thresholdPage writes the Niblack decision of every pixel of `gray` into `out` (0 ink,
// 255 background).
//  1. A blank window (variance <= p.blank) makes the pixel and the pixels to its right up to
//     the window's right column background at once, and settles the window's columns as
//     background down to the window's last row.
//  2. A settled pixel is background without computing its window.
void thresholdPage(const uint8_t* gray, int32_t width, int32_t height, const Parameters& p,
                   uint8_t* out) {
  WindowSums tables(gray, width, height, p.halfHeight);
  // settledUntil[x] is the last row down to which column x is settled; the clears always
  // start at the row being visited, so one row number per column is the whole mask.
  std::vector<int32_t> settledUntil(static_cast<size_t>(width), -1);
  int32_t* settled = settledUntil.data();
  for (int32_t y = 0; y < height; ++y) {
    const int32_t r1 = std::max(y - p.halfHeight, 0);
    const int32_t r2 = static_cast<int32_t>(std::min<int64_t>(int64_t{y} + p.halfHeight, height - 1));
    tables.buildTo(r2 + 1);
    const uint64_t* sTop = tables.sumRow(r1);
    const uint64_t* sBottom = tables.sumRow(r2 + 1);
    const uint64_t* qTop = tables.squareRow(r1);
    const uint64_t* qBottom = tables.squareRow(r2 + 1);
    const uint64_t rows = static_cast<uint64_t>(r2 - r1 + 1);
    const uint8_t* in = gray + static_cast<int64_t>(y) * width;
    uint8_t* o = out + static_cast<int64_t>(y) * width;
    int32_t x = 0;
    while (x < width) {
      if (settled[x] >= y) {
        o[x++] = 255;
        continue;
      }
      const int32_t x1 = std::max(x - p.halfWidth, 0);
      const int32_t x2 =
          static_cast<int32_t>(std::min<int64_t>(int64_t{x} + p.halfWidth, width - 1));
      const uint64_t n = rows * static_cast<uint64_t>(x2 - x1 + 1);
      const uint64_t s = sBottom[x2 + 1] - sBottom[x1] - sTop[x2 + 1] + sTop[x1];
      const uint64_t q = qBottom[x2 + 1] - qBottom[x1] - qTop[x2 + 1] + qTop[x1];
      const uint64_t mean = s / n;
      const uint64_t variance = q / n - mean * mean;
      if (variance > p.blank) {
        const uint64_t v = in[x];
        uint8_t value = 255;
        if (v < mean) {
          const uint64_t d = (mean - v) * 100 / p.k;
          if (d * d >= variance) value = 0;
        }
        o[x++] = value;
        continue;
      }
      for (int32_t c = x1; c <= x2; ++c) settled[c] = std::max(settled[c], r2);
      std::memset(o + x, 255, static_cast<size_t>(x2 - x + 1));
      x = x2 + 1;
    }
  }
}

// smoothPage writes the mean of each pixel's 3 x 3 window, clipped at the border (integer
// division by the number of pixels in the window).
void smoothPage(const uint8_t* gray, int32_t width, int32_t height, uint8_t* out) {
  std::vector<uint16_t> columns(static_cast<size_t>(width));
  for (int32_t y = 0; y < height; ++y) {
    const int32_t y0 = std::max(y - 1, 0);
    const int32_t y1 = std::min(y + 1, height - 1);
    const uint32_t rows = static_cast<uint32_t>(y1 - y0 + 1);
    const uint8_t* a = gray + static_cast<int64_t>(y0) * width;
    const uint8_t* b = gray + static_cast<int64_t>(y) * width;
    const uint8_t* c = gray + static_cast<int64_t>(y1) * width;
    uint16_t* col = columns.data();
    if (rows == 3) {
      for (int32_t x = 0; x < width; ++x) col[x] = static_cast<uint16_t>(a[x] + b[x] + c[x]);
    } else if (y0 == y) {
      for (int32_t x = 0; x < width; ++x)
        col[x] = static_cast<uint16_t>(b[x] + (y1 != y ? c[x] : 0));
    } else {
      for (int32_t x = 0; x < width; ++x) col[x] = static_cast<uint16_t>(a[x] + b[x]);
    }
    uint8_t* o = out + static_cast<int64_t>(y) * width;
    if (width == 1) {
      o[0] = static_cast<uint8_t>(col[0] / rows);
      continue;
    }
    o[0] = static_cast<uint8_t>((col[0] + col[1]) / (2 * rows));
    o[width - 1] = static_cast<uint8_t>((col[width - 2] + col[width - 1]) / (2 * rows));
    const auto inner = [&](auto divisor) {
      for (int32_t x = 1; x < width - 1; ++x)
        o[x] = static_cast<uint8_t>((col[x - 1] + col[x] + col[x + 1]) / divisor);
    };
    if (rows == 3) {
      inner(std::integral_constant<uint32_t, 9>{});
    } else if (rows == 2) {
      inner(std::integral_constant<uint32_t, 6>{});
    } else {
      inner(std::integral_constant<uint32_t, 3>{});
    }
  }
}

// edgeStrength is the sum of the absolute vertical, horizontal, diagonal and anti-diagonal
// differences of the smoothed page around (x, y); 0 on the outermost rows and columns.
int64_t edgeStrength(const uint8_t* smooth, int32_t width, int32_t height, int32_t x,
                     int32_t y) {
  if (x <= 0 || y <= 0 || x >= width - 1 || y >= height - 1) return 0;
  const uint8_t* up = smooth + static_cast<int64_t>(y - 1) * width + x;
  const uint8_t* mid = up + width;
  const uint8_t* down = mid + width;
  const int32_t n = up[0], ne = up[1], nw = up[-1];
  const int32_t w = mid[-1], e = mid[1];
  const int32_t s = down[0], se = down[1], sw = down[-1];
  const int32_t vertical = std::abs(2 * n + ne + nw - 2 * s - se - sw);
  const int32_t horizontal = std::abs(ne + 2 * e + se - 2 * w - sw - nw);
  const int32_t diagonal = std::abs(2 * se + e + s - 2 * nw - w - n);
  const int32_t antiDiagonal = std::abs(2 * ne + e + n - 2 * sw - w - s);
  return vertical + horizontal + diagonal + antiDiagonal;
}

// meanOutlineEdge returns the mean edge strength over the component's outline: every pixel of
// the first and the last run of its list, and each pixel of the other runs that has a
// background 4-neighbour inside the page. A component without outline pixels gives -1.
int64_t meanOutlineEdge(const QORLWComponent& c, const uint8_t* binary, const uint8_t* smooth,
                        int32_t width, int32_t height) {
  int64_t sum = 0;
  int64_t count = 0;
  const size_t last = c.runs.size() - 1;
  for (size_t i = 0; i < c.runs.size(); ++i) {
    const QORDataruns& run = c.runs[i];
    const bool whole = i == 0 || i == last;
    const uint8_t* row = binary + static_cast<int64_t>(run.row) * width;
    const uint8_t* above = run.row > 0 ? row - width : nullptr;
    const uint8_t* below = run.row < height - 1 ? row + width : nullptr;
    for (int32_t x = run.start; x < run.end; ++x) {
      const bool outline = whole || (x > 0 && row[x - 1] == 255) ||
                           (x < width - 1 && row[x + 1] == 255) ||
                           (above != nullptr && above[x] == 255) ||
                           (below != nullptr && below[x] == 255);
      if (!outline) continue;
      sum += edgeStrength(smooth, width, height, x, run.row);
      ++count;
    }
  }
  return count == 0 ? -1 : sum / count;
}

// filterComponents erases from `binary` every component that is too small, too large or
// whose outline edges are too weak.
//  1. Size class s = 1 when the page is below 500 in width or height, 2 below 1500, else 3;
//     a component is a candidate when its width and height both lie in s + 1 .. 800.
//  2. A candidate survives when its mean outline edge strength is at least p.minEdge.
// Components are not 8-connected to each other, so erasing one never changes the
// background neighbours that another one's outline is found by.
void filterComponents(uint8_t* binary, const uint8_t* gray, int32_t width, int32_t height,
                      const Parameters& p, QORImage& page) {
  QORLWConnectedComponents components;
  if (!components.qorComputeComponents(page)) return;
  const int s = (width < 500 || height < 500) ? 1 : (width < 1500 || height < 1500) ? 2 : 3;
  components.qorSelectByWidth(s, 800);
  components.qorSelectByHeight(s, 800);
  components.qorSelectLargerThan(static_cast<float>(s), static_cast<float>(s));
  std::vector<uint8_t> smooth;
  if (!components.selection.empty()) {
    smooth.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    smoothPage(gray, width, height, smooth.data());
  }
  std::vector<char> candidate(components.components.size(), 0);
  for (int index : components.selection) candidate[static_cast<size_t>(index)] = 1;
  for (size_t i = 0; i < components.components.size(); ++i) {
    const QORLWComponent& c = components.components[i];
    bool keep = false;
    if (candidate[i]) {
      const int64_t mean = meanOutlineEdge(c, binary, smooth.data(), width, height);
      keep = mean < 0 || mean >= p.minEdge;
    }
    if (keep) continue;
    for (const QORDataruns& run : c.runs) {
      std::memset(binary + static_cast<int64_t>(run.row) * width + run.start, 255,
                  static_cast<size_t>(run.end - run.start));
    }
  }
}

}  // namespace

QORImage QORNiblackBinarization::qorBinarizeImage(const QORImage& source) {
  const QORImageHead& head = source.head;
  const int32_t depth = head.bitsPerPixel;
  if (!source.qorHasImageData() || head.width <= 0 || head.height <= 0 ||
      (depth != 1 && depth != 8 && depth != 24)) {
    return QORImage();
  }
  if (depth == 1) {
    QORImage result = QORImageConverter::qorBit2Byte(source);
    result.head.binaryState = 1;
    return result;
  }
  std::unique_ptr<QORImage> converted;
  const QORImage* gray = &source;
  if (depth == 24) {
    converted = qorNewConvertImage(&source, 2);
    if (!converted) return QORImage();
    gray = converted.get();
  }
  const int32_t width = head.width;
  const int32_t height = head.height;
  QORImage result(width, height, 8, true);
  result.head.binaryState = 1;
  if (head.binaryState == 1) {
    std::memcpy(result.qorGetImageData(), gray->qorGetImageData(),
                static_cast<size_t>(width) * static_cast<size_t>(height));
    return result;
  }

  Parameters p;
  p.halfWidth = std::max(windowWidth / 2, 0);
  p.halfHeight = std::max(windowHeight / 2, 0);
  p.k = static_cast<uint64_t>(std::clamp(std::fabs(std::trunc(k * 100.0)), 1.0, 1e12));
  p.blank = static_cast<uint64_t>(int64_t{minStdDev} * minStdDev);
  p.minEdge = minEdgeStrength;

  const uint8_t* pixels = gray->qorGetImageData();
  uint8_t* binary = result.qorGetImageData();
  thresholdPage(pixels, width, height, p, binary);
  filterComponents(binary, pixels, width, height, p, result);
  return result;
}
