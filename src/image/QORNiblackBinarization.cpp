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

// WindowDivider divides window sums of gray values by the window's pixel count n. While n is
// at least 2 and every sum stays below 2^32 (n below 16843009, as 255 * n must fit), it
// multiplies by m = floor(2^64 / n) + 1 and keeps the high 64 bits, which equals the integer
// quotient for such dividends; otherwise it divides.
class WindowDivider {
 public:
  void setCount(uint64_t n) {
    if (n == n_) return;
    n_ = n;
    fast_ = n >= 2 && n < 16843009;
    if (fast_) magic_ = static_cast<uint64_t>((static_cast<unsigned __int128>(1) << 64) / n + 1);
  }
  uint64_t operator()(uint64_t sum) const {
    if (!fast_) return sum / n_;
    return static_cast<uint64_t>((static_cast<unsigned __int128>(sum) * magic_) >> 64);
  }

 private:
  uint64_t n_ = 0;
  uint64_t magic_ = 0;
  bool fast_ = false;
};

// thresholdPage writes the Niblack decision of every pixel of `gray` into `out` (0 ink,
// 255 background).
//  1. A blank window (variance <= p.blank) makes the pixel and the pixels to its right up to
//     the window's right column background at once, and settles the window's columns as
//     background down to the window's last row.
//  2. A settled pixel is background without computing its window.
//  3. With variance = floor(q / n) - mean^2, "variance > V" is "q >= (V + mean^2 + 1) * n"
//     and "D^2 >= variance" is "q < (D^2 + mean^2 + 1) * n", so only the mean needs a
//     division. No variance exceeds 255^2, which bounds V and D^2 without changing a decision.
void thresholdPage(const uint8_t* gray, int32_t width, int32_t height, const Parameters& p,
                   uint8_t* out) {
  constexpr uint64_t kMaxVariance = 255 * 255;
  WindowSums tables(gray, width, height, p.halfHeight);
  // settledUntil[x] is the last row down to which column x is settled; the clears always
  // start at the row being visited, so one row number per column is the whole mask.
  std::vector<int32_t> settledUntil(static_cast<size_t>(width), -1);
  int32_t* settled = settledUntil.data();
  // inkAt[mean - p] is D^2 = ((mean - p) * 100 / K)^2, bounded by 255^2 + 1.
  uint64_t inkAt[256];
  for (uint64_t d = 0; d < 256; ++d) {
    inkAt[d] = std::min((d * 100 / p.k) * (d * 100 / p.k), kMaxVariance + 1) + 1;
  }
  const uint64_t blank = std::min(p.blank, kMaxVariance + 1) + 1;
  // The window sums of a row: column prefix sums of the window's rows.
  std::vector<uint64_t> rowSums(static_cast<size_t>(width) + 1);
  std::vector<uint64_t> rowSquares(static_cast<size_t>(width) + 1);
  uint64_t* ds = rowSums.data();
  uint64_t* dq = rowSquares.data();
  WindowDivider divide;
  for (int32_t y = 0; y < height; ++y) {
    const int32_t r1 = std::max(y - p.halfHeight, 0);
    const int32_t r2 =
        static_cast<int32_t>(std::min<int64_t>(int64_t{y} + p.halfHeight, height - 1));
    tables.buildTo(r2 + 1);
    const uint64_t* sTop = tables.sumRow(r1);
    const uint64_t* sBottom = tables.sumRow(r2 + 1);
    const uint64_t* qTop = tables.squareRow(r1);
    const uint64_t* qBottom = tables.squareRow(r2 + 1);
    for (int32_t x = 0; x <= width; ++x) {
      ds[x] = sBottom[x] - sTop[x];
      dq[x] = qBottom[x] - qTop[x];
    }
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
      divide.setCount(n);
      const uint64_t mean = divide(ds[x2 + 1] - ds[x1]);
      const uint64_t q = dq[x2 + 1] - dq[x1];
      const uint64_t meanSquare = mean * mean;
      if (q >= (blank + meanSquare) * n) {
        const uint64_t v = in[x];
        o[x++] = v < mean && q < (inkAt[mean - v] + meanSquare) * n ? 0 : 255;
        continue;
      }
      for (int32_t c = x1; c <= x2; ++c) settled[c] = std::max(settled[c], r2);
      std::memset(o + x, 255, static_cast<size_t>(x2 - x + 1));
      x = x2 + 1;
    }
  }
}

// smoothRow writes row y of the 3 x 3 local mean of `gray`: each pixel's window is clipped at
// the border and its sum divided by its pixel count (integer division).
void smoothRow(const uint8_t* gray, int32_t width, int32_t height, int32_t y, uint16_t* columns,
               uint8_t* out) {
  const int32_t y0 = std::max(y - 1, 0);
  const int32_t y1 = std::min(y + 1, height - 1);
  const uint32_t rows = static_cast<uint32_t>(y1 - y0 + 1);
  const uint8_t* a = gray + static_cast<int64_t>(y0) * width;
  const uint8_t* b = gray + static_cast<int64_t>(y) * width;
  const uint8_t* c = gray + static_cast<int64_t>(y1) * width;
  if (rows == 3) {
    for (int32_t x = 0; x < width; ++x) columns[x] = static_cast<uint16_t>(a[x] + b[x] + c[x]);
  } else if (rows == 2) {
    const uint8_t* other = y0 == y ? c : a;
    for (int32_t x = 0; x < width; ++x) columns[x] = static_cast<uint16_t>(b[x] + other[x]);
  } else {
    for (int32_t x = 0; x < width; ++x) columns[x] = b[x];
  }
  if (width == 1) {
    out[0] = static_cast<uint8_t>(columns[0] / rows);
    return;
  }
  out[0] = static_cast<uint8_t>((columns[0] + columns[1]) / (2 * rows));
  out[width - 1] = static_cast<uint8_t>((columns[width - 2] + columns[width - 1]) / (2 * rows));
  const auto inner = [&](auto divisor) {
    for (int32_t x = 1; x < width - 1; ++x) {
      out[x] = static_cast<uint8_t>((columns[x - 1] + columns[x] + columns[x + 1]) / divisor);
    }
  };
  if (rows == 3) {
    inner(std::integral_constant<uint32_t, 9>{});
  } else if (rows == 2) {
    inner(std::integral_constant<uint32_t, 6>{});
  } else {
    inner(std::integral_constant<uint32_t, 3>{});
  }
}

// SmoothRows keeps the three rows of the 3 x 3 mean around the row being visited, computing
// each row when it is first asked for; the visits go down the page.
class SmoothRows {
 public:
  SmoothRows(const uint8_t* gray, int32_t width, int32_t height)
      : gray_(gray),
        width_(width),
        height_(height),
        columns_(static_cast<size_t>(width)),
        rows_(3 * static_cast<size_t>(width)) {}

  // row returns row y of the mean; y must not be above a row asked for before minus one.
  const uint8_t* row(int32_t y) {
    uint8_t* slot = rows_.data() + static_cast<size_t>(y % 3) * static_cast<size_t>(width_);
    if (held_[y % 3] != y) {
      smoothRow(gray_, width_, height_, y, columns_.data(), slot);
      held_[y % 3] = y;
    }
    return slot;
  }

 private:
  const uint8_t* gray_;
  int32_t width_;
  int32_t height_;
  std::vector<uint16_t> columns_;
  std::vector<uint8_t> rows_;
  int32_t held_[3] = {-1, -1, -1};
};

// edgeStrength is the sum of the absolute vertical, horizontal, diagonal and anti-diagonal
// differences of the mean rows up, mid and down around column x (an inner pixel).
int32_t edgeStrength(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t x) {
  const int32_t n = up[x], ne = up[x + 1], nw = up[x - 1];
  const int32_t w = mid[x - 1], e = mid[x + 1];
  const int32_t s = down[x], se = down[x + 1], sw = down[x - 1];
  const int32_t vertical = std::abs(2 * n + ne + nw - 2 * s - se - sw);
  const int32_t horizontal = std::abs(ne + 2 * e + se - 2 * w - sw - nw);
  const int32_t diagonal = std::abs(2 * se + e + s - 2 * nw - w - n);
  const int32_t antiDiagonal = std::abs(2 * ne + e + n - 2 * sw - w - s);
  return vertical + horizontal + diagonal + antiDiagonal;
}

// Candidate is a component that passed the size test, with its outline sums.
struct Candidate {
  int64_t firstRun;
  int32_t runCount;
  int64_t edgeSum = 0;
  int64_t outlineCount = 0;
};

// OutlineRun is one run of a candidate, listed under its row for the sweep down the page.
struct OutlineRun {
  int32_t start;
  int32_t end;
  int32_t candidate;
  bool whole;  // first or last run of the candidate's run list: every pixel counts
};

void eraseRuns(uint8_t* binary, int32_t width, const QORRunSpan* runs, int32_t count) {
  for (const QORRunSpan* run = runs; run != runs + count; ++run) {
    std::memset(binary + static_cast<int64_t>(run->row) * width + run->start, 255,
                static_cast<size_t>(run->end - run->start));
  }
}

// filterComponents erases from `binary` every component that is too small, too large or
// whose outline edges are too weak.
//  1. Size class s = 1 when the page is below 500 in width or height, 2 below 1500, else 3;
//     a component is a candidate when its width and height both lie in s + 1 .. 800 (what
//     selecting by width s .. 800, by height s .. 800 and larger than s x s leaves). Others
//     are erased as soon as the labelling completes them.
//  2. The outline of a candidate is every pixel of the first and the last run of its run list
//     and each pixel of its other runs that has a background 4-neighbour inside the page.
//     A pixel on the outermost rows or columns has edge strength 0.
//  3. A candidate survives when sum / count of its outline edge strengths is at least
//     p.minEdge; one without outline pixels survives.
// Components are not 8-connected to each other, so erasing one never changes the background
// neighbours by which another one's outline is found.
void filterComponents(uint8_t* binary, const uint8_t* gray, int32_t width, int32_t height,
                      const Parameters& p, const QORImage& page) {
  const int32_t s = (width < 500 || height < 500) ? 1 : (width < 1500 || height < 1500) ? 2 : 3;
  std::vector<Candidate> candidates;
  std::vector<QORRunSpan> candidateRuns;
  const bool labelled =
      qorVisitComponents(page, [&](const QORComponentBox& box, const QORRunSpan* runs) {
        const int32_t w = box.right - box.left + 1;
        const int32_t h = box.bottom - box.top + 1;
        if (w > s && w <= 800 && h > s && h <= 800) {
          candidates.push_back({static_cast<int64_t>(candidateRuns.size()), box.runCount});
          candidateRuns.insert(candidateRuns.end(), runs, runs + box.runCount);
        } else {
          eraseRuns(binary, width, runs, box.runCount);
        }
      });
  if (!labelled || candidates.empty()) return;

  // Runs by row (a counting sort), so that the mean rows are made once, top to bottom.
  std::vector<int64_t> rowStart(static_cast<size_t>(height) + 1, 0);
  for (const QORRunSpan& run : candidateRuns) ++rowStart[static_cast<size_t>(run.row) + 1];
  for (int32_t y = 0; y < height; ++y) rowStart[y + 1] += rowStart[y];
  std::vector<OutlineRun> byRow(candidateRuns.size());
  std::vector<int64_t> fill(rowStart.begin(), rowStart.end() - 1);
  for (size_t c = 0; c < candidates.size(); ++c) {
    const Candidate& cand = candidates[c];
    for (int32_t i = 0; i < cand.runCount; ++i) {
      const QORRunSpan& run = candidateRuns[static_cast<size_t>(cand.firstRun + i)];
      byRow[static_cast<size_t>(fill[run.row]++)] = {run.start, run.end, static_cast<int32_t>(c),
                                                     i == 0 || i == cand.runCount - 1};
    }
  }

  SmoothRows smooth(gray, width, height);
  for (int32_t y = 0; y < height; ++y) {
    if (rowStart[y] == rowStart[y + 1]) continue;
    const bool border = y == 0 || y == height - 1;
    const uint8_t* up = border ? nullptr : smooth.row(y - 1);
    const uint8_t* mid = border ? nullptr : smooth.row(y);
    const uint8_t* down = border ? nullptr : smooth.row(y + 1);
    const uint8_t* row = binary + static_cast<int64_t>(y) * width;
    const uint8_t* above = y > 0 ? row - width : nullptr;
    const uint8_t* below = y < height - 1 ? row + width : nullptr;
    for (int64_t k = rowStart[y]; k < rowStart[y + 1]; ++k) {
      const OutlineRun& run = byRow[static_cast<size_t>(k)];
      Candidate& cand = candidates[static_cast<size_t>(run.candidate)];
      for (int32_t x = run.start; x < run.end; ++x) {
        const bool outline = run.whole || (x > 0 && row[x - 1] == 255) ||
                             (x < width - 1 && row[x + 1] == 255) ||
                             (above != nullptr && above[x] == 255) ||
                             (below != nullptr && below[x] == 255);
        if (!outline) continue;
        ++cand.outlineCount;
        if (!border && x > 0 && x < width - 1) cand.edgeSum += edgeStrength(up, mid, down, x);
      }
    }
  }
  for (const Candidate& cand : candidates) {
    if (cand.outlineCount == 0 || cand.edgeSum / cand.outlineCount >= p.minEdge) continue;
    eraseRuns(binary, width, candidateRuns.data() + cand.firstRun, cand.runCount);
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
  // Every byte of the result is written below, so its buffer is not filled first.
  QORImage result(width, height, 8);
  result.qorSetImageData(std::unique_ptr<uint8_t[]>(
      new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height)]));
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
