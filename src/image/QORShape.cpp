#include "QORShape.h"

#include <cstdlib>

void QORLineShape::qorDraw(QORImage& image) const {
  const int32_t dx = end.x - start.x;
  const int32_t dy = end.y - start.y;
  const bool steep = std::abs(dx) < std::abs(dy);
  const int32_t major = steep ? std::abs(dy) : std::abs(dx);
  const int32_t minor = steep ? std::abs(dx) : std::abs(dy);
  const int32_t stepX = dx > 0 ? 1 : -1;
  const int32_t stepY = dy <= 0 ? -1 : 1;
  int32_t x = start.x;
  int32_t y = start.y;
  int64_t e = int64_t{2} * minor - major;
  for (int32_t i = 0; i < major; ++i) {
    image.qorSetColorPixel(x, y, color[0], color[1], color[2]);
    while (e >= 0) {
      e -= int64_t{2} * major;
      if (steep)
        x += stepX;
      else
        y += stepY;
    }
    if (steep)
      y += stepY;
    else
      x += stepX;
    e += int64_t{2} * minor;
  }
}

void QORRectShape::qorDraw(QORImage& image) const {
  const int32_t r = x + width - 1;
  const int32_t b = y + height - 1;
  const QORPoint corners[] = {{x, y}, {x, b}, {r, b}, {r, y}, {x, y}};
  for (int i = 0; i < 4; ++i) {
    QORLineShape side(corners[i], corners[i + 1]);
    side.qorSetColor(color[0], color[1], color[2]);
    side.qorDraw(image);
  }
}
