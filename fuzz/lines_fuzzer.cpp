// Fuzz target: the line finder of -lines on a small page drawn from the input, and the contract
// of what it returns.
//
// The input describes the page rather than its pixels, so that the fuzzer reaches rows of
// words, sloped and crossing, instead of noise:
//   byte 0, 1   width and height, 64 + byte * 336 / 255 pixels (64 to 400);
//   then records of 6 bytes, at most kMaxRecords (a shorter tail is ignored):
//     kind   byte % 3: 0 a pen stroke, 1 a filled ellipse, 2 a written line of words;
//            byte / 3 (0 to 85) is the record's extra value
//     x, y   the start (stroke, written line) or centre (ellipse), byte * size / 255
//     length 2 + byte * max(width, height) / 255 pixels along the angle
//     angle  (byte - 128) * 90 / 128 degrees, negative rising to the right
//     pen    1 + byte % 8 pixels: the stroke's width, the ellipse's short axis, the written
//            line's pen; a written line's letters stand 4 + 2 * pen + extra % 16 pixels tall
//            and wave across the line by (extra / 16) quarters of that over 8 letter heights.
// Everything is drawn in ink on a white 1-bit page and clipped to it. findLines must then give
// lines whose polygons have at least 3 points within 0..width, 0..height that the page file's
// outline check accepts, and baselines of at least 2 points within the page; anything else
// prints the offending line and aborts.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "QORImage.h"
#include "pagefile/zone_polygon.h"
#include "pagetools/lines/line_finder.h"

namespace {

constexpr size_t kRecordBytes = 6;
constexpr size_t kMaxRecords = 40;

// Pen draws ink on a white 1-bit page.
class Pen {
 public:
  explicit Pen(QORImage& page)
      : data_(page.qorGetImageData()),
        width_(page.head.width),
        height_(page.head.height),
        bytesPerRow_(page.head.bytesPerRow) {}

  // stroke inks every pixel whose centre lies within `radius` of the segment (x0, y0)-(x1, y1).
  void stroke(double x0, double y0, double x1, double y1, double radius) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double squared = dx * dx + dy * dy;
    fill(std::min(x0, x1) - radius, std::min(y0, y1) - radius, std::max(x0, x1) + radius,
         std::max(y0, y1) + radius, [&](double px, double py) {
           double t = squared > 0 ? ((px - x0) * dx + (py - y0) * dy) / squared : 0.0;
           t = std::clamp(t, 0.0, 1.0);
           const double ex = px - (x0 + t * dx);
           const double ey = py - (y0 + t * dy);
           return ex * ex + ey * ey <= radius * radius;
         });
  }

  // ellipse inks the ellipse of half axes `along` (at `radians`) and `across` about (cx, cy).
  void ellipse(double cx, double cy, double along, double across, double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double reach = std::max(along, across);
    fill(cx - reach, cy - reach, cx + reach, cy + reach, [&](double px, double py) {
      const double u = ((px - cx) * c + (py - cy) * s) / along;
      const double v = (-(px - cx) * s + (py - cy) * c) / across;
      return u * u + v * v <= 1.0;
    });
  }

 private:
  // fill inks the pixels of the box, clipped to the page, whose centres `covered` accepts.
  template <class Covered>
  void fill(double left, double top, double right, double bottom, Covered covered) {
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(right)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y) {
      uint8_t* row = data_ + static_cast<size_t>(y) * bytesPerRow_;
      for (int x = x0; x <= x1; ++x) {
        if (covered(x + 0.5, y + 0.5)) row[x >> 3] &= static_cast<uint8_t>(~(0x80 >> (x & 7)));
      }
    }
  }

  uint8_t* data_;
  int width_;
  int height_;
  int bytesPerRow_;
};

// writeLine draws words along a baseline from (x, y), `length` pixels at `radians`: per word a
// baseline stroke, two upright strokes and, on every other word, a dot above.
void writeLine(Pen& pen, double x, double y, double length, double radians, double penWidth,
               int extra) {
  const double tall = 4 + 2 * penWidth + extra % 16;
  const double wave = (extra / 16) * tall / 4;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  auto at = [&](double u, double v, double& px, double& py) {
    v += wave * std::sin(2 * std::numbers::pi * u / (8 * tall));
    px = x + u * c - v * s;
    py = y + u * s + v * c;
  };
  auto stroke = [&](double u0, double v0, double u1, double v1) {
    double ax;
    double ay;
    double bx;
    double by;
    at(u0, v0, ax, ay);
    at(u1, v1, bx, by);
    pen.stroke(ax, ay, bx, by, penWidth / 2);
  };
  int word = 0;
  for (double u = 0; u < length; ++word) {
    const double w = tall * (1.5 + (word * 7) % 4 * 0.5);
    const double end = std::min(u + w, length);
    // The baseline stroke in pieces, so that a wave bends it.
    for (double p = u; p < end; p += tall / 2) stroke(p, 0, std::min(p + tall / 2, end), 0);
    stroke(u + penWidth, 0, u + penWidth, -tall);
    stroke(u + w / 2, 0, u + w / 2, -tall * (word % 3 == 1 ? 0.6 : 1.0));
    if (word % 2 == 0) {
      double px;
      double py;
      at(u + w * 0.8, -tall * 1.4, px, py);
      pen.stroke(px, py, px, py, penWidth * 0.7);
    }
    u += w + tall * 0.8;
  }
}

// fail prints what broke the contract and aborts, so that the fuzzer keeps the input.
[[noreturn]] void fail(size_t line, const std::string& what, const std::vector<QORPoint>& points) {
  std::fprintf(stderr, "line %zu: %s:", line, what.c_str());
  for (const QORPoint& p : points) std::fprintf(stderr, " %d,%d", p.x, p.y);
  std::fprintf(stderr, "\n");
  std::abort();
}

// withinPage tells whether every point lies within 0..width, 0..height.
bool withinPage(const std::vector<QORPoint>& points, int width, int height) {
  return std::all_of(points.begin(), points.end(), [&](const QORPoint& p) {
    return p.x >= 0 && p.y >= 0 && p.x <= width && p.y <= height;
  });
}

// pointList gives the points as the page file's checks take them.
PointList pointList(const std::vector<QORPoint>& points) {
  PointList list;
  for (const QORPoint& p : points) list.push_back({p.x, p.y});
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int width = 64 + data[0] * 336 / 255;
  const int height = 64 + data[1] * 336 / 255;
  QORImage page(width, height, 1, true);
  Pen pen(page);
  const size_t records = std::min((size - 2) / kRecordBytes, kMaxRecords);
  for (size_t k = 0; k < records; ++k) {
    const uint8_t* r = data + 2 + k * kRecordBytes;
    const int extra = r[0] / 3;
    const double x = r[1] * width / 255.0;
    const double y = r[2] * height / 255.0;
    const double length = 2 + r[3] * std::max(width, height) / 255.0;
    const double radians = (r[4] - 128) * (std::numbers::pi / 2) / 128;
    const double penWidth = 1 + r[5] % 8;
    switch (r[0] % 3) {
      case 0:
        pen.stroke(x, y, x + length * std::cos(radians), y + length * std::sin(radians),
                   penWidth / 2);
        break;
      case 1:
        pen.ellipse(x, y, length / 2, penWidth / 2, radians);
        break;
      default:
        writeLine(pen, x, y, length, radians, penWidth, extra);
        break;
    }
  }

  const std::vector<FoundLine> lines = findLines(page);
  for (size_t k = 0; k < lines.size(); ++k) {
    const FoundLine& line = lines[k];
    if (line.polygon.size() < 3) fail(k, "polygon of fewer than 3 points", line.polygon);
    if (!withinPage(line.polygon, width, height)) fail(k, "polygon off the page", line.polygon);
    const std::string refused = checkPolygon(pointList(line.polygon), width, height);
    if (!refused.empty()) fail(k, "polygon refused (" + refused + ")", line.polygon);
    if (line.baseline.size() < 2) fail(k, "baseline of fewer than 2 points", line.baseline);
    if (!withinPage(line.baseline, width, height)) fail(k, "baseline off the page", line.baseline);
    const std::string refusedBaseline = checkBaseline(pointList(line.baseline), width, height);
    if (!refusedBaseline.empty()) {
      fail(k, "baseline refused (" + refusedBaseline + ")", line.baseline);
    }
  }
  return 0;
}
