#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "pagefile/zone_polygon.h"
#include "pagetools/lines/line_outline.h"

TEST(Outline, StaysOnThePageWithoutTouchingItselfAtItsEdges) {
  // Bins of a line's ink (top and bottom across the line, page pixels) in a frame turned by
  // `degrees`, u0 and v0 at the page's origin, cells of a pixel.
  struct Bin {
    float top;
    float bottom;
  };
  constexpr Bin kEmpty{std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  const struct {
    const char* why;
    int width;
    int height;
    double degrees;
    double u0;
    double binWidth;
    double minU;
    double maxU;
    std::vector<Bin> bins;
  } kCases[] = {
      // Bin 3's ink lies lower across the line, against the bottom edge: the top of its outline
      // passes the edge at its end (at 181.8,401.4), where it was clamped onto the bottom's
      // edge along y = 400.
      {"a line sloping 20 degrees into the bottom edge", 400, 400, 20.0, 280.0, 7.0, 280.0,
       322.0, {{300, 330}, {300, 330}, {300, 330}, {316, 330}, {300, 330}, {300, 330}}},
      // A mark at the bottom of the right edge and one 370 pixels above it on one line of a
      // block turned -4 degrees: the outline's two edges past the empty bins between them lay
      // less than a pixel apart and crossed once rounded and clamped to the edge.
      {"two marks far apart across the line past empty bins", 65, 400, -4.0, 31.0, 5.625, 32.77,
       63.55, {{399.25f, 403.74f}, {399.32f, 400.74f}, kEmpty, kEmpty, kEmpty, {25.24f, 28.65f}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    PageInk ink;
    ink.width = c.width;
    ink.height = c.height;
    BlockFrame frame;
    frame.cosA = std::cos(c.degrees * std::numbers::pi / 180);
    frame.sinA = std::sin(c.degrees * std::numbers::pi / 180);
    frame.u0 = c.u0;
    Envelope envelope;
    for (const Bin& b : c.bins) {
      envelope.top.push_back(b.top);
      envelope.bottom.push_back(b.bottom);
      envelope.count.push_back(b.top <= b.bottom ? 10 : 0);
    }
    envelope.minU = c.minU;
    envelope.maxU = c.maxU;
    const int columns = static_cast<int>(c.bins.size() * c.binWidth);
    const std::vector<float> medial(static_cast<size_t>(columns), c.bins[0].top);
    const FoundLine line = outline(envelope, c.binWidth, frame, ink, medial, {}, columns, 8.0);
    PointList points;
    for (const QORPoint& p : line.polygon) {
      EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= c.width && p.y <= c.height)
          << p.x << "," << p.y;
      points.push_back({p.x, p.y});
    }
    EXPECT_EQ(checkPolygon(points, c.width, c.height), "");
  }
}
