#pragma once
// Shapes: points, rectangles and segments that draw themselves into 24-bit images.

#include <cstdint>

#include "QORImage.h"

// QORPoint is an integer point, x from the left and y from the top.
class QORPoint {
 public:
  QORPoint() = default;
  QORPoint(int32_t x, int32_t y) : x(x), y(y) {}
  virtual ~QORPoint() = default;

  int32_t x = 0;
  int32_t y = 0;
};

// QORShape carries a drawing colour (red by default) and draws into 24-bit images. The
// fields after `color` are carried and copied but read by no operation.
class QORShape {
 public:
  QORShape() = default;
  virtual ~QORShape() = default;
  // qorSetColor sets the drawing colour, the three bytes written to a pixel in order.
  void qorSetColor(uint8_t c0, uint8_t c1, uint8_t c2) {
    color[0] = c0;
    color[1] = c1;
    color[2] = c2;
  }
  // qorDraw draws the shape into a 3-channel image; pixels outside the image and images that
  // are not 3-channel are skipped silently.
  virtual void qorDraw(QORImage& image) const = 0;

  uint8_t color[3] = {255, 0, 0};
  uint8_t fillColor[3] = {0, 0, 0};
  uint8_t filled = 0;
  int32_t style = 0;
  int32_t thickness = 1;
};

// QORRectShape is the box of columns x .. x + width - 1 and rows y .. y + height - 1; it is also
// the system's general rectangle type. Copies carry every field, colours included.
class QORRectShape : public QORShape {
 public:
  QORRectShape() = default;
  QORRectShape(int32_t x, int32_t y, int32_t width, int32_t height)
      : x(x), y(y), width(width), height(height) {}
  // qorDraw draws the four sides as segments (x,y)->(x,b), (x,b)->(r,b), (r,b)->(r,y),
  // (r,y)->(x,y) with r = x + width - 1 and b = y + height - 1. Each segment leaves out its
  // end point, so a 1 x 1 box draws nothing and a 2 x 2 box draws its four pixels. The
  // corners are computed in 64 bits, so a box reaching beyond the int range draws its part
  // inside the image like any other.
  void qorDraw(QORImage& image) const override;

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// QORLineShape is the segment from `start` to `end`.
class QORLineShape : public QORShape {
 public:
  QORLineShape() = default;
  QORLineShape(const QORPoint& start, const QORPoint& end) : start(start), end(end) {}
  // qorDraw steps along the major axis (x when |dx| >= |dy|) from start, plotting `major`
  // pixels: the end point is not drawn and a segment whose ends coincide draws nothing.
  //   1. The error term starts at 2 * minor - major; before each major step, while it is
  //      >= 0, the minor coordinate moves one step and 2 * major is subtracted; after the step
  //      2 * minor is added.
  //   2. Along y the step is -1 when dy <= 0; along x it is +1 when dx > 0, else -1.
  //   3. Only the steps whose pixel can lie inside the image are walked, so a segment far
  //      longer than the image costs no more than the image's extent.
  void qorDraw(QORImage& image) const override;

  QORPoint start;
  QORPoint end;
};
