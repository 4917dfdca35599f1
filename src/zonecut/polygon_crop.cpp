/*
 * Cuts the bounding box of a polygon out of a page and masks what lies outside the polygon.
 * cropPolygon works out the box, copies the pixels and moves the corners into box coordinates
 * before handing both to maskPolygon, which also works directly on a whole image. maskPolygon
 * keeps a separate one-byte mask: the outline is drawn there, findSeed picks a start point,
 * fillFromSeed spreads from it, and the pixels left untouched are the ones to paint. rotatePoint
 * shares no state with the rest.
 */
#include "polygon_crop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QORImageConverter.h"
#include "QORShape.h"
#include "cutter_failure.h"

namespace {

// Mask values of the outline fill.
constexpr uint8_t kOutline = 0;
// Has to differ from both other values, since fillFromSeed recognises visited pixels by it.
constexpr uint8_t kFilled = 128;
constexpr uint8_t kUnfilled = 255;

// kGrayKind and kColorKind are the image kinds of QORImageConverter::qorConvertImage for 8-bit
// gray and 24-bit colour.
constexpr int kGrayKind = 2;
constexpr int kColorKind = 3;

// The negated range test also refuses a NaN, which fails both comparisons. The cast drops the
// fraction: 2.9 gives 2 and -2.9 gives -2.
int truncateToInt(float value) {
  // Values at or beyond 2^31 in magnitude have no int; the cast would be undefined.
  if (!(value > -2147483648.0f && value < 2147483648.0f)) {
    failCutter("rotated corner out of range");
  }
  return static_cast<int>(value);
}

void drawOutline(const Polygon& polygon, QORImage& image) {
  const size_t n = polygon.size();
  for (size_t k = 0; k < n; ++k) {
    const Vertex& a = polygon[k];
    // The modulo joins the last corner back to the first, so callers do not repeat the first
    // corner.
    const Vertex& b = polygon[(k + 1) % n];
    QORLineShape(QORPoint(a.x, a.y), QORPoint(b.x, b.y)).qorDraw(image);
  }
}

void bringToColor(QORImage& image) {
  const int depth = image.head.bitsPerPixel;
  if (depth == 1 || depth == 8) image = QORImageConverter::qorConvertImage(image, kColorKind);
}

// findSeed returns false when no three consecutive corners turn clockwise on the screen.
bool findSeed(const Polygon& polygon, Vertex& seed) {
  const size_t n = polygon.size();
  for (size_t k = 0; k < n; ++k) {
    const Vertex& p0 = polygon[k];
    const Vertex& p1 = polygon[(k + 1) % n];
    const Vertex& p2 = polygon[(k + 2) % n];
    // Twice the signed area of the triple; with y growing downward, positive means clockwise.
    // (0,0), (10,0), (10,10) gives 10 * 10 - 0 * 10 = 100 and the seed (6, 3). With one or two
    // corners the indices wrap onto repeated corners, the area is 0 and no seed is found.
    const int64_t turn = (int64_t{p1.x} - p0.x) * (int64_t{p2.y} - p0.y) -
                   (int64_t{p1.y} - p0.y) * (int64_t{p2.x} - p0.x);
    if (turn > 0) {
      seed.x = static_cast<int>((int64_t{p0.x} + p1.x + p2.x) / 3);
      seed.y = static_cast<int>((int64_t{p0.y} + p1.y + p2.y) / 3);
      return true;
    }
  }
  return false;
}

// fillFromSeed sets the seed and every pixel 4-connected to it through pixels that are neither
// outline nor already filled to kFilled.
void fillFromSeed(uint8_t* mask, int width, int height, Vertex seed) {
  if (seed.x < 0 || seed.y < 0 || seed.x >= width || seed.y >= height) return;
  // An explicit stack instead of recursion, so a large region cannot exhaust the call stack.
  std::vector<int64_t> pending;
  const int64_t first = int64_t{seed.y} * width + seed.x;
  mask[first] = kFilled;
  pending.push_back(first);
  auto visit = [&](int64_t index) {
    if (mask[index] != kOutline && mask[index] != kFilled) {
      // Marked when pushed, not when popped, so no pixel enters the stack twice.
      mask[index] = kFilled;
      pending.push_back(index);
    }
  };
  while (!pending.empty()) {
    const int64_t index = pending.back();
    pending.pop_back();
    const int64_t x = index % width;
    const int64_t y = index / width;
    if (y + 1 < height) visit(index + width);
    if (y > 0) visit(index - width);
    // Without the column tests a step would wrap into the next row: at width 10, index 9 + 1 is
    // column 0 of row 1.
    if (x + 1 < width) visit(index + 1);
    if (x > 0) visit(index - 1);
  }
}

}  // namespace

Vertex rotatePoint(int px, int py, float angle) {
  // The cosine and sine are taken in double precision and then rounded: the single-precision
  // library functions may round to the farther float (sin 1.39957952 is 0.98537817594, which
  // sinf gives as 0.985378206 instead of 0.985378146), and that moves truncated corners.
  const float cs = static_cast<float>(std::cos(double{angle}));
  const float sn = static_cast<float>(std::sin(double{angle}));
  const float fx = static_cast<float>(px);
  const float fy = static_cast<float>(py);
  // With y downward a positive angle turns clockwise on the screen. For (10, 0) and a quarter
  // turn, cs is about -4.4e-8 and sn is 1, so rx truncates to 0 and the result is (0, 10).
  const float rx = fx * cs - fy * sn;
  const float ry = fx * sn + fy * cs;
  return {truncateToInt(rx), truncateToInt(ry)};
}

QORImage cropPolygon(const Polygon& polygon, const QORImage& page, int mode, std::ostream& err) {
  const int pageWidth = page.head.width;
  const int pageHeight = page.head.height;
  int64_t minX = pageWidth;
  int64_t minY = pageHeight;
  int64_t maxX = 0;
  int64_t maxY = 0;
  for (const Vertex& v : polygon) {
    minX = std::min<int64_t>(minX, v.x);
    minY = std::min<int64_t>(minY, v.y);
    maxX = std::max<int64_t>(maxX, v.x);
    maxY = std::max<int64_t>(maxY, v.y);
  }
  const bool inside = minX >= 0 && minY >= 0 && maxX < pageWidth && maxY < pageHeight;
  if (!inside) err << "box out of image\n";
  // Both ends belong to the box: 5 to 9 is 5 pixels wide.
  const int64_t boxWidth = maxX - minX + 1;
  const int64_t boxHeight = maxY - minY + 1;
  // Each side is tested first so that the product cannot overflow.
  if (boxWidth > kMaxCropPixels || boxHeight > kMaxCropPixels ||
      boxWidth * boxHeight > kMaxCropPixels) {
    failCutter("box too large");
  }

  Polygon moved;
  moved.reserve(polygon.size());
  for (const Vertex& v : polygon) {
    // minX is at most v.x and the size limit has been checked, so the difference is not negative
    // and fits an int.
    moved.push_back({static_cast<int>(v.x - minX), static_cast<int>(v.y - minY)});
  }

  QORImage result;
  if (inside) {
    result = page.qorSubImage(static_cast<int>(minX), static_cast<int>(minY),
                              static_cast<int>(boxWidth), static_cast<int>(boxHeight));
  } else {
    result = QORImage(static_cast<int>(boxWidth), static_cast<int>(boxHeight), 8, true);
    // An 8-bit page is its own gray copy.
    QORImage converted;
    const QORImage* gray = &page;
    // The row copy below needs one byte per pixel.
    if (page.head.bitsPerPixel != 8) {
      converted = QORImageConverter::qorConvertImage(page, kGrayKind);
      gray = &converted;
    }
    // The overlap of box and page, with the upper ends exclusive. For x from -5 to 20 on a page
    // 100 wide, columns 0 to 20 are copied to box columns 5 to 25.
    const int64_t fromX = std::max<int64_t>(minX, 0);
    const int64_t toX = std::min<int64_t>(maxX + 1, pageWidth);
    const int64_t fromY = std::max<int64_t>(minY, 0);
    const int64_t toY = std::min<int64_t>(maxY + 1, pageHeight);
    // Corners all to the right of the page make fromX and toX both pageWidth; nothing is copied
    // and the box stays white.
    if (fromX < toX) {
      const uint8_t* source = gray->qorGetImageData();
      uint8_t* target = result.qorGetImageData();
      for (int64_t y = fromY; y < toY; ++y) {
        std::memcpy(target + (y - minY) * boxWidth + (fromX - minX),
                    source + y * gray->head.bytesPerRow + fromX, static_cast<size_t>(toX - fromX));
      }
    }
  }
  maskPolygon(moved, result, mode, err);
  return result;
}

void maskPolygon(const Polygon& polygon, QORImage& target, int mode, std::ostream& err) {
  if (polygon.empty()) return;
  const int width = target.head.width;
  const int height = target.head.height;

  QORImage mask;
  if (mode != kOutlineOnly) {
    QORImage outline(width, height, 24, true);
    drawOutline(polygon, outline);
    // The default colour (255, 0, 0) has 0 as its third component, so this channel separates the
    // outline from the white background.
    mask = outline.qorGetChannelImage(2);
  }

  // Comes before any drawing on the target, because the painting below writes three bytes per
  // pixel.
  bringToColor(target);

  const QORLineShape pen;
  const uint8_t* color = pen.color;
  const Vertex first = polygon.front();
  for (int64_t y = int64_t{first.y} - 10; y <= int64_t{first.y} + 10; ++y) {
    for (int64_t x = int64_t{first.x} - 10; x <= int64_t{first.x} + 10; ++x) {
      const int64_t dx = x - first.x;
      const int64_t dy = y - first.y;
      // Offset (6, 7) gives 85 and is drawn, (6, 8) gives 100 and is not. The 64-bit coordinates
      // keep corners near the int limits from overflowing, and the bounds test clips the disc at
      // the image edge.
      if (dx * dx + dy * dy < 100 && x >= 0 && y >= 0 && x < width && y < height) {
        target.qorSetColorPixel(static_cast<int>(x), static_cast<int>(y), color[0], color[1],
                                color[2]);
      }
    }
  }

  if (mode != kOutlineOnly) {
    Vertex seed;
    if (!findSeed(polygon, seed)) {
      err << " Polygon self intersect\n";
    } else {
      uint8_t* maskData = mask.qorGetImageData();
      fillFromSeed(maskData, width, height, seed);
      if (mode == kFillBlack || mode == kFillWhite) {
        const uint8_t paint = mode == kFillBlack ? 0 : 255;
        uint8_t* pixels = target.qorGetImageData();
        const int64_t count = int64_t{width} * height;
        for (int64_t i = 0; i < count; ++i) {
          // This runs after the disc is drawn, so the part of the disc over unfilled pixels is
          // painted over.
          if (maskData[i] == kUnfilled) std::memset(pixels + 3 * i, paint, 3);
        }
      }
    }
  }
  // Drawn last to stay on top of disc and paint, and reached in mode 0 and without a seed too.
  drawOutline(polygon, target);
}
