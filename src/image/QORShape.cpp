#include "QORShape.h"

#include <algorithm>

namespace {

int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

// drawSegment is the integer line stepping of QORLineShape::qorDraw in 64 bits, so that
// corners such as x + width - 1 of an extreme rectangle cannot overflow. Only the steps whose
// pixel can lie inside the image are walked:
//   1. After k major steps the minor coordinate has moved floor((2 minor k + major) /
//      (2 major)) times; the walk starts at the first step whose major coordinate is inside,
//      with the error term that the stepping from `from` would have reached there.
//   2. A segment far longer than the image therefore costs no more than the image's extent.
void drawSegment(QORImage& image, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                 const uint8_t color[3]) {
  if (!image.qorHasImageData() || image.head.channels != 3) return;
  const int64_t dx = x1 - x0;
  const int64_t dy = y1 - y0;
  const bool steep = magnitude(dx) < magnitude(dy);
  const int64_t major = steep ? magnitude(dy) : magnitude(dx);
  const int64_t minor = steep ? magnitude(dx) : magnitude(dy);
  if (major == 0) return;
  const int64_t stepX = dx > 0 ? 1 : -1;
  const int64_t stepY = dy <= 0 ? -1 : 1;
  const int64_t majorFrom = steep ? y0 : x0;
  const int64_t majorStep = steep ? stepY : stepX;
  const int64_t extent = steep ? image.head.height : image.head.width;
  int64_t first = 0;
  int64_t last = major;  // steps first .. last - 1 have their major coordinate inside
  if (majorStep > 0) {
    first = std::max<int64_t>(first, -majorFrom);
    last = std::min<int64_t>(last, extent - majorFrom);
  } else {
    first = std::max<int64_t>(first, majorFrom - (extent - 1));
    last = std::min<int64_t>(last, majorFrom + 1);
  }
  if (first >= last) return;
  using Wide = __int128;
  const int64_t moved =
      static_cast<int64_t>((Wide{2} * minor * first + major) / (Wide{2} * major));
  int64_t e = static_cast<int64_t>(Wide{2} * minor * (first + 1) - major - Wide{2} * major * moved);
  int64_t x = steep ? x0 + stepX * moved : x0 + stepX * first;
  int64_t y = steep ? y0 + stepY * first : y0 + stepY * moved;
  const int64_t width = image.head.width;
  const int64_t height = image.head.height;
  for (int64_t k = first; k < last; ++k) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      image.qorSetColorPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), color[0],
                             color[1], color[2]);
    while (e >= 0) {
      e -= 2 * major;
      if (steep)
        x += stepX;
      else
        y += stepY;
    }
    if (steep)
      y += stepY;
    else
      x += stepX;
    e += 2 * minor;
  }
}

}  // namespace

void QORLineShape::qorDraw(QORImage& image) const {
  drawSegment(image, start.x, start.y, end.x, end.y, color);
}

void QORRectShape::qorDraw(QORImage& image) const {
  const int64_t r = int64_t{x} + width - 1;
  const int64_t b = int64_t{y} + height - 1;
  const int64_t corners[5][2] = {{x, y}, {x, b}, {r, b}, {r, y}, {x, y}};
  for (int i = 0; i < 4; ++i)
    drawSegment(image, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1], color);
}
