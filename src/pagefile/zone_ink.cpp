#include "pagefile/zone_ink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

bool knownDepth(const QORImage& image) {
  const int bits = image.head.bitsPerPixel;
  return image.qorHasImageData() && (bits == 1 || bits == 8 || bits == 24);
}

// byteRange gives the bytes of a row that hold columns [x0, x1).
std::pair<int64_t, int64_t> byteRange(int bits, int x0, int x1) {
  return {int64_t{x0} * bits / 8, (int64_t{x1} * bits + 7) / 8};
}

// clearColumns makes columns [x0, x1) of one row background.
void clearColumns(uint8_t* row, int bits, int x0, int x1) {
  if (x0 >= x1) return;
  if (bits == 1) {
    for (int x = x0; x < x1; ++x) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    return;
  }
  const int bytes = bits / 8;
  std::memset(row + int64_t{x0} * bytes, 0xFF, static_cast<size_t>(x1 - x0) * bytes);
}

void copyPixel(const uint8_t* from, int fx, uint8_t* to, int tx, int bits) {
  if (bits == 1) {
    const bool white = (from[fx >> 3] >> (7 - (fx & 7))) & 1;
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (tx & 7));
    to[tx >> 3] = white ? (to[tx >> 3] | mask) : (to[tx >> 3] & static_cast<uint8_t>(~mask));
    return;
  }
  const int bytes = bits / 8;
  std::memcpy(to + int64_t{tx} * bytes, from + int64_t{fx} * bytes, static_cast<size_t>(bytes));
}

// maskInPlace makes every pixel of `rect` outside the polygon background, in an image whose
// pixel (0, 0) is page pixel (ox, oy).
void maskInPlace(QORImage& image, int ox, int oy, const ZoneRect& rect, const PointList& polygon) {
  const int bits = image.head.bitsPerPixel;
  const auto spans = polygonRowSpans(polygon, rect);
  uint8_t* data = image.qorGetImageData();
  for (int r = 0; r < rect.height; ++r) {
    uint8_t* row = data + int64_t{rect.row + r - oy} * image.head.bytesPerRow;
    int x = rect.col;
    for (const RowSpan& s : spans[static_cast<size_t>(r)]) {
      clearColumns(row, bits, x - ox, s.x0 - ox);
      x = s.x1;
    }
    clearColumns(row, bits, x - ox, rect.col + rect.width - ox);
  }
}

}  // namespace

const QORImage& ZoneInkPage::pageFor(const ZoneGeometry& geometry, const ZoneRect& rect) {
  if (!geometry.hasPolygon() || !zoneInsidePage(page_, rect) || !knownDepth(page_)) return page_;
  if (!copy_) copy_ = page_;
  if (masked_) {
    const auto [b0, b1] = byteRange(page_.head.bitsPerPixel, masked_->col,
                                    masked_->col + masked_->width);
    for (int y = masked_->row; y < masked_->row + masked_->height; ++y) {
      const int64_t at = int64_t{y} * page_.head.bytesPerRow;
      std::memcpy(copy_->qorGetImageData() + at + b0, page_.qorGetImageData() + at + b0,
                  static_cast<size_t>(b1 - b0));
    }
  }
  maskInPlace(*copy_, 0, 0, rect, geometry.polygon);
  masked_ = rect;
  return *copy_;
}

void maskOutsidePolygon(QORImage& zoneImage, const ZoneRect& rect, const PointList& polygon) {
  if (!knownDepth(zoneImage)) return;
  const ZoneRect inside{rect.col, rect.row, std::min(rect.width, int{zoneImage.head.width}),
                        std::min(rect.height, int{zoneImage.head.height})};
  maskInPlace(zoneImage, rect.col, rect.row, inside, polygon);
}

std::optional<StraightZone> straightenZone(const QORImage& page, const ZoneRect& rect,
                                           const ZoneGeometry& geometry) {
  if (!geometry.hasPolygon() || !geometry.hasBaseline() || !zoneInsidePage(page, rect) ||
      !knownDepth(page) || rect.width == 0 || rect.height == 0) {
    return std::nullopt;
  }
  StraightZone out;
  const double middle = baselineRowAt(geometry.baseline, rect.col + rect.width / 2 + 0.5);
  out.shift.resize(static_cast<size_t>(rect.width));
  for (int c = 0; c < rect.width; ++c) {
    out.shift[static_cast<size_t>(c)] = static_cast<int>(
        std::lround(baselineRowAt(geometry.baseline, rect.col + c + 0.5) - middle));
  }
  const auto spans = polygonRowSpans(geometry.polygon, rect);
  int top = INT32_MAX, bottom = INT32_MIN;
  for (int r = 0; r < rect.height; ++r) {
    for (const RowSpan& s : spans[static_cast<size_t>(r)]) {
      for (int x = s.x0; x < s.x1; ++x) {
        const int y = rect.row + r - out.shift[static_cast<size_t>(x - rect.col)];
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
  }
  if (top >= bottom) return std::nullopt;
  const int bits = page.head.bitsPerPixel;
  out.top = top;
  out.image = QORImage(rect.width, bottom - top, bits, true);
  out.image.head.imageKind = page.head.imageKind;
  std::memset(out.image.qorGetImageData(), 0xFF, static_cast<size_t>(out.image.qorImageBytes()));
  const uint8_t* source = page.qorGetImageData();
  uint8_t* target = out.image.qorGetImageData();
  for (int r = 0; r < rect.height; ++r) {
    const uint8_t* from = source + int64_t{rect.row + r} * page.head.bytesPerRow;
    for (const RowSpan& s : spans[static_cast<size_t>(r)]) {
      for (int x = s.x0; x < s.x1; ++x) {
        const int c = x - rect.col;
        const int y = rect.row + r - out.shift[static_cast<size_t>(c)] - top;
        copyPixel(from, x, target + int64_t{y} * out.image.head.bytesPerRow, c, bits);
      }
    }
  }
  return out;
}
