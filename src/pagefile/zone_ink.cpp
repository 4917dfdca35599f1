/*
 * Blanks the pixels of a zone that lie outside its outline, and levels the ink inside it along a
 * baseline. Both rest on polygonRowSpans, which gives the inside columns of each row: maskInPlace
 * clears the gaps between these spans, while straightenZone copies the spans themselves into a
 * fresh white strip. ZoneInkPage carries state from zone to zone, namely the working copy and the
 * rectangle last masked in it, so that a call can undo the masking of an earlier one. White is a
 * set bit, or a byte of 0xFF, in the depths handled.
 */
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
  // Rounded outwards to whole bytes: on a 1-bit page columns [3, 10) give bytes [0, 2), which also
  // hold columns 0 to 2 and 10 to 15.
  return {int64_t{x0} * bits / 8, (int64_t{x1} * bits + 7) / 8};
}

// clearColumns makes columns [x0, x1) of one row background.
void clearColumns(uint8_t* row, int bits, int x0, int x1) {
  // Gaps between spans can be empty. The test also keeps a negative count from becoming a huge
  // size in memset.
  if (x0 >= x1) return;
  if (bits == 1) {
    // The leftmost pixel is the highest bit of its byte, so column 10 is bit 0x20 of byte 1.
    for (int x = x0; x < x1; ++x) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    return;
  }
  const int bytes = bits / 8;
  std::memset(row + int64_t{x0} * bytes, 0xFF, static_cast<size_t>(x1 - x0) * bytes);
}

// copyColumns copies `count` pixels of a row from column fx to column tx of another row.
void copyColumns(const uint8_t* from, int fx, uint8_t* to, int tx, int count, int bits) {
  if (bits != 1) {
    const int bytes = bits / 8;
    std::memcpy(to + int64_t{tx} * bytes, from + int64_t{fx} * bytes,
                static_cast<size_t>(count) * bytes);
    return;
  }
  if (count <= 0) return;
  if ((fx & 7) == (tx & 7)) {
    // Same place in the byte: whole bytes between two masked ends.
    const int first = fx >> 3, last = (fx + count - 1) >> 3, shift = (tx >> 3) - first;
    const auto blend = [&](int b, uint8_t mask) {
      to[b + shift] = static_cast<uint8_t>((to[b + shift] & ~mask) | (from[b] & mask));
    };
    // The masks keep the target's pixels beside the run. For fx = 3 and count = 10 the run ends at
    // column 12: head is 0x1F (columns 3 to 7) and tail is 0xF8 (columns 8 to 12).
    const uint8_t head = static_cast<uint8_t>(0xFF >> (fx & 7));
    const uint8_t tail = static_cast<uint8_t>(0xFF << (7 - ((fx + count - 1) & 7)));
    // A run within one byte needs both masks at once: columns 2 to 4 give 0x3F & 0xF8 = 0x38.
    if (first == last) return blend(first, head & tail);
    blend(first, head);
    if (last > first + 1) {
      std::memcpy(to + first + 1 + shift, from + first + 1, static_cast<size_t>(last - first - 1));
    }
    blend(last, tail);
    return;
  }
  // The bits sit at different places in their bytes, so each pixel is moved singly, and zeros are
  // written as well as ones.
  for (int k = 0; k < count; ++k) {
    const int f = fx + k, t = tx + k;
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (t & 7));
    if ((from[f >> 3] >> (7 - (f & 7))) & 1) {
      to[t >> 3] |= mask;
    } else {
      to[t >> 3] &= static_cast<uint8_t>(~mask);
    }
  }
}

// maskInPlace makes every pixel of `rect` outside the polygon background, in an image whose
// pixel (0, 0) is page pixel (ox, oy).
void maskInPlace(QORImage& image, int ox, int oy, const ZoneRect& rect, const PointList& polygon) {
  const int bits = image.head.bitsPerPixel;
  const auto spans = polygonRowSpans(polygon, rect);
  uint8_t* data = image.qorGetImageData();
  for (int r = 0; r < rect.height; ++r) {
    uint8_t* row = data + int64_t{rect.row + r - oy} * image.head.bytesPerRow;
    // x is the first column not yet dealt with. For columns 10 to 19 and one span [12, 15), [10,
    // 12) and [15, 20) are cleared; a row without spans is cleared whole. Nothing here checks
    // bounds, so the caller must pass a rectangle that lies inside the image.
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
  // Restoring must come before masking: where the two rectangles overlap, the new zone would
  // otherwise miss ink blanked for the earlier one. Whole bytes can be copied, because pixels
  // beside the old rectangle equal the page's anyway.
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
  // The cut image can be smaller than its rectangle, so the size is limited to the pixels it
  // really has.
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
  // Runs of columns that move alike, in page columns: a sloped baseline changes its shift only
  // every few columns, and pixels never move sideways, so a run is copied row by row whole.
  struct Run {
    int x0, x1, shift;
  };
  std::vector<Run> runs;
  for (int c = 0; c < rect.width; ++c) {
    // A positive shift means the baseline lies lower here than in the middle, so the column moves
    // up: with rows 210.4 here and 200.0 in the middle the shift is 10, and page row 215 lands on
    // level row 205.
    const int shift = static_cast<int>(
        std::lround(baselineRowAt(geometry.baseline, rect.col + c + 0.5) - middle));
    out.shift[static_cast<size_t>(c)] = shift;
    if (!runs.empty() && runs.back().shift == shift) {
      ++runs.back().x1;
    } else {
      runs.push_back({rect.col + c, rect.col + c + 1, shift});
    }
  }
  // forEachPiece calls f(x0, x1, shift) for the parts of a span that move alike.
  const auto forEachPiece = [&runs](const RowSpan& span, auto&& f) {
    // The runs are in column order without gaps, so a binary search finds the first one ending
    // after span.x0. Runs [100, 108) and [108, 120) split the span [105, 112) into [105, 108) and
    // [108, 112).
    auto it = std::upper_bound(runs.begin(), runs.end(), span.x0,
                               [](int x, const Run& run) { return x < run.x1; });
    for (; it != runs.end() && it->x0 < span.x1; ++it) {
      f(std::max(span.x0, it->x0), std::min(span.x1, it->x1), it->shift);
    }
  };
  const auto spans = polygonRowSpans(geometry.polygon, rect);
  // A first pass only measures the level rows reached, bottom being exclusive, because the strip's
  // height must be known before it is allocated. Without any inside pixel top stays above bottom.
  int top = INT32_MAX, bottom = INT32_MIN;
  for (int r = 0; r < rect.height; ++r) {
    for (const RowSpan& s : spans[static_cast<size_t>(r)]) {
      forEachPiece(s, [&](int, int, int shift) {
        top = std::min(top, rect.row + r - shift);
        bottom = std::max(bottom, rect.row + r - shift + 1);
      });
    }
  }
  if (top >= bottom) return std::nullopt;
  const int bits = page.head.bitsPerPixel;
  out.top = top;
  out.left = bits == 1 ? rect.col & 7 : 0;
  out.image = QORImage(out.left + rect.width, bottom - top, bits, true);
  out.image.head.imageKind = page.head.imageKind;
  std::memset(out.image.qorGetImageData(), 0xFF, static_cast<size_t>(out.image.qorImageBytes()));
  const uint8_t* source = page.qorGetImageData();
  uint8_t* target = out.image.qorGetImageData();
  for (int r = 0; r < rect.height; ++r) {
    const uint8_t* from = source + int64_t{rect.row + r} * page.head.bytesPerRow;
    for (const RowSpan& s : spans[static_cast<size_t>(r)]) {
      forEachPiece(s, [&](int x0, int x1, int shift) {
        // The same row formula as in the measuring pass, less top, so the row always falls within
        // the strip.
        uint8_t* to = target + int64_t{rect.row + r - shift - top} * out.image.head.bytesPerRow;
        copyColumns(from, x0, to, x0 - rect.col + out.left, x1 - x0, bits);
      });
    }
  }
  return out;
}
