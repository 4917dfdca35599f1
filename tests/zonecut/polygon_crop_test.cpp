/*
 * Checks the cutting of a polygon out of a page: rotating points, cropping to the polygon's
 * bounding box, drawing its outline and painting what lies outside. cropPolygon returns a 24-bit
 * image whose pixel (0, 0) is the box's top left corner, so the tests probe it in box coordinates,
 * not page coordinates. Messages go to the stream passed in, and boxes that are too large end in a
 * CutterFailure. The probed pixels are chosen to tell apart the edge, the corner mark, the inside
 * and the painted outside.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>

#include "cutter_failure.h"
#include "image_fixtures.h"
#include "polygon_crop.h"

namespace {

// Red is what the crop draws itself, the outline and the corner mark; the pages used here hold no
// red of their own.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGray{100, 100, 100};

// Counts over the whole image, so a test can show that a colour appears nowhere, which single
// probes cannot.
int countPixels(const QORImage& image, Rgb colour) {
  int count = 0;
  for (int y = 0; y < image.head.height; ++y) {
    for (int x = 0; x < image.head.width; ++x) count += colorAt(image, x, y) == colour;
  }
  return count;
}

// kEighthTurn is 45 degrees as the cutter computes it (single precision).
const float kEighthTurn = 45.0f * 3.1415925f / 180;

}  // namespace

// The turn is x = px cos - py sin and y = px sin + py cos. For (20, 10) at 45 degrees that is
// 14.14 - 7.07 = 7.07 and 14.14 + 7.07 = 21.21, cut to (7, 21).
TEST(RotatePoint, SinglePrecisionTruncatedTowardZero) {
  const struct {
    int px, py;
    float angle;
    Vertex expected;
  } kCases[] = {
      {20, 10, 0.0f, {20, 10}},
      {20, 10, -0.0f, {20, 10}},
      {20, 0, kEighthTurn, {14, 14}},    // 14.14
      {20, 10, kEighthTurn, {7, 21}},    // 7.07, 21.21
      {0, 10, kEighthTurn, {-7, 7}},     // -7.07 goes toward zero
      {20, 0, -kEighthTurn, {14, -14}},
      // "o" at -80.19 degrees: sn is 0.985378146, the float nearest to sin 0.98537817594;
      // 71 sn + 100 cs = 86.9999924 in single precision. The float one unit above sn gives 87.
      {71, 100, 80.19f * 3.1415925f / 180, {-86, 86}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py) + " " + std::to_string(c.angle));
    EXPECT_EQ(rotatePoint(c.px, c.py, c.angle), c.expected);
  }
  // Here y would be about 2.83e9, above the int limit of 2147483647, so the call must throw before
  // converting it.
  EXPECT_THROW(rotatePoint(2000000000, 2000000000, kEighthTurn), CutterFailure);
}

// The box runs over columns 10-50 and rows 10-40, both ends included, hence 41 x 31. The long side
// goes from (0, 0) to (40, 30) in the result, and pixels below it are outside the triangle. The
// reversed corner order still gives the box, the outline and the mark, but a message takes the
// place of the painting.
TEST(CropPolygon, TriangleByModeAndCornerOrder) {
  const QORImage page = uniformGrayImage(60, 50, 100);
  const Polygon clockwise{{10, 10}, {50, 10}, {50, 40}};
  const Polygon counterClockwise{{10, 10}, {50, 40}, {50, 10}};
  const struct {
    const char* name;
    // Refers to one of the two polygons above, which must outlive the table.
    const Polygon& corners;
    int mode;
    Rgb belowDiagonal;   // (1, 29): outside the triangle
    Rgb discOutside;     // (2, 5): corner mark, outside the triangle
    const char* err;
  } kCases[] = {
      {"outline only", clockwise, 0, kGray, kRed, ""},
      {"black outside", clockwise, 1, kBlack, kBlack, ""},
      {"white outside", clockwise, 2, kWhite, kWhite, ""},
      {"other modes paint nothing", clockwise, 7, kGray, kRed, ""},
      {"counter-clockwise is not filled", counterClockwise, 1, kGray, kRed,
       " Polygon self intersect\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::ostringstream err;
    const QORImage result = cropPolygon(c.corners, page, c.mode, err);
    EXPECT_EQ(err.str(), c.err);
    ASSERT_EQ(result.head.bitsPerPixel, 24);
    ASSERT_EQ(result.head.width, 41);
    ASSERT_EQ(result.head.height, 31);
    // This pixel is only 1.4 away from the corner at (40, 0) and still gray: that corner gets no
    // mark, unlike the first one at (0, 0).
    EXPECT_EQ(colorAt(result, 39, 1), kGray);  // inside
    EXPECT_EQ(colorAt(result, 20, 0), kRed);   // top edge
    EXPECT_EQ(colorAt(result, 40, 15), kRed);  // right edge
    EXPECT_EQ(colorAt(result, 8, 2), kRed);    // corner mark inside the triangle
    EXPECT_EQ(colorAt(result, 1, 29), c.belowDiagonal);
    // The pixel is 5.4 from the first corner, so the mark covers it, but at column 2 the long side
    // is at row 1.5, so it is outside. Modes 1 and 2 must paint over the mark there.
    EXPECT_EQ(colorAt(result, 2, 5), c.discOutside);
    EXPECT_EQ(colorAt(result, 0, 0), kRed);
    EXPECT_EQ(colorAt(result, 10, 0), kRed);   // (10, 0) is at distance 10: still the edge
    EXPECT_EQ(colorAt(result, 0, 10), c.belowDiagonal);  // distance 10 is outside the mark
  }
}

// The polygon is its own bounding box, so there is no outside, and neither fill mode may leave a
// single black or white pixel, not even along the border.
TEST(CropPolygon, RectangleFillsItsWholeBox) {
  const QORImage page = uniformGrayImage(40, 30, 100);
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    std::ostringstream err;
    const QORImage result = cropPolygon({{10, 10}, {30, 10}, {30, 20}, {10, 20}}, page, mode, err);
    EXPECT_EQ(err.str(), "");
    ASSERT_EQ(result.head.width, 21);
    ASSERT_EQ(result.head.height, 11);
    EXPECT_EQ(countPixels(result, kBlack) + countPixels(result, kWhite), 0);
    EXPECT_EQ(colorAt(result, 15, 5), kGray);
    EXPECT_EQ(colorAt(result, 20, 10), kRed);
  }
}

TEST(CropPolygon, GrayCopyOfEveryDepthOutsideThePage) {
  // A 40 x 40 square turned by 45 degrees at (3, 5): its left corner lies at x = -4.
  const Polygon corners{{3, 5}, {17, 19}, {10, 26}, {-4, 12}};
  // A 1-bit page with all bits zero is expected to come out black.
  QORImage bitPage(40, 40, 1, true);
  std::memset(bitPage.qorGetImageData(), 0, size_t(bitPage.head.bytesPerRow) * 40);
  QORImage colorPage(40, 40, 24, true);
  // The flat index reaches the pixels only while rows follow each other without padding, at 40 * 3
  // = 120 bytes a row.
  for (int i = 0; i < 40 * 40; ++i) {
    colorPage.qorGetImageData()[3 * i] = 200;
    colorPage.qorGetImageData()[3 * i + 1] = 100;
    colorPage.qorGetImageData()[3 * i + 2] = 50;
  }
  const struct {
    const char* name;
    QORImage page;
    Rgb inside;
  } kCases[] = {
      {"8-bit", uniformGrayImage(40, 40, 100), kGray},
      {"1-bit", bitPage, kBlack},
      {"24-bit", colorPage, {124, 124, 124}},  // (299 * 200 + 587 * 100 + 114 * 50) / 1000
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::ostringstream err;
    // Columns -4 to 17 and rows 5 to 26 give 22 x 22, and a result pixel (x, y) is page pixel (x -
    // 4, y - 5). What lies off the page comes out white. The probe (10, 20) is page (6, 25), which
    // is outside the square but on the page; mode 0 leaves it as copied.
    const QORImage result = cropPolygon(corners, c.page, 0, err);
    EXPECT_EQ(err.str(), "box out of image\n");
    ASSERT_EQ(result.head.width, 22);
    ASSERT_EQ(result.head.height, 22);
    EXPECT_EQ(colorAt(result, 0, 21), kWhite);  // page column -4
    EXPECT_EQ(colorAt(result, 3, 21), kWhite);  // page column -1
    EXPECT_EQ(colorAt(result, 10, 20), c.inside);
    EXPECT_EQ(colorAt(result, 7, 0), kRed);     // the first corner
  }
}

// The counterpart of the test above: a box wholly on the page gives no message, and a 1-bit page
// still yields a 24-bit result.
TEST(CropPolygon, InsideThePageKeepsEveryDepth) {
  QORImage bitPage(20, 20, 1, true);
  std::memset(bitPage.qorGetImageData(), 0, size_t(bitPage.head.bytesPerRow) * 20);
  std::ostringstream err;
  const QORImage result = cropPolygon({{2, 2}, {17, 2}, {17, 17}, {2, 17}}, bitPage, 2, err);
  EXPECT_EQ(err.str(), "");
  ASSERT_EQ(result.head.bitsPerPixel, 24);
  EXPECT_EQ(colorAt(result, 14, 14), kBlack);
}

TEST(CropPolygon, RefusesHugeBoxes) {
  std::ostringstream err;
  // The first box has about 1e10 pixels. The second is 4294967296 columns wide, a width that int
  // arithmetic cannot hold, so the size has to be worked out in a wider type.
  const Polygon kHuge[] = {
      {{0, 0}, {100000, 0}, {100000, 100000}},
      {{-2147483647 - 1, -2147483647 - 1}, {2147483647, 0}, {0, 2147483647}},
      {{0, 0}, {1 << 27, 0}, {1 << 27, 0}},  // one row, too wide
  };
  for (const Polygon& corners : kHuge) {
    try {
      cropPolygon(corners, uniformGrayImage(10, 10, 100), 0, err);
      ADD_FAILURE() << "accepted";
    } catch (const CutterFailure& failure) {
      EXPECT_STREQ(failure.what(), "box too large");
    }
  }
}

// maskPolygon works on the image in place. With no corners it must return before changing the
// depth, even though mode 1 asks for painting.
TEST(MaskPolygon, EmptyPolygonChangesNothing) {
  QORImage image = uniformGrayImage(4, 4, 100);
  std::ostringstream err;
  maskPolygon({}, image, 1, err);
  EXPECT_EQ(image.head.bitsPerPixel, 8);
  EXPECT_EQ(err.str(), "");
}
