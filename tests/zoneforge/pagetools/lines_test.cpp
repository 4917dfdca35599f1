#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "QORImage.h"
#include "pagetools/lines/line_finder.h"
#include "pagetools/lines/lines_page.h"
#include "pagetools/lines/side_notes.h"

namespace {

// WrittenLine describes a line of pen strokes: its baseline starts at (x, y) and runs `length`
// pixels at `degrees` (negative rises to the right), waving `wave` pixels over 400.
struct WrittenLine {
  double x;
  double y;
  double length;
  double degrees = 0.0;
  double wave = 0.0;
};

// Sheet is a white 8-bit page whose ink pixels remember the line that wrote them.
struct Sheet {
  QORImage gray;
  std::vector<int> owner;  // per pixel: 0 for paper, line number + 1 for ink

  Sheet(int width, int height)
      : gray(width, height, 8, true), owner(static_cast<size_t>(width) * height, 0) {}

  void dot(double cx, double cy, double r, int line) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y) {
      for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
        if (x < 0 || y < 0 || x >= gray.head.width || y >= gray.head.height) continue;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
        gray.qorSetPixel(x, y, 0);
        owner[static_cast<size_t>(y) * gray.head.width + x] = line + 1;
      }
    }
  }

  // write draws words along the line: a baseline stroke per word, two upright strokes of 22
  // pixels, a dot 30 pixels above; `reach` adds a stroke from the baseline down that far at
  // the line's middle (a descender).
  void write(const WrittenLine& l, int line, double reach = 0.0) {
    const double a = l.degrees * std::numbers::pi / 180.0;
    auto point = [&](double u, double v, double& x, double& y) {
      v += l.wave * std::sin(2 * std::numbers::pi * u / 400.0);
      x = l.x + u * std::cos(a) - v * std::sin(a);
      y = l.y + u * std::sin(a) + v * std::cos(a);
    };
    auto stroke = [&](double u0, double v0, double u1, double v1) {
      const int steps = static_cast<int>(std::hypot(u1 - u0, v1 - v0)) + 1;
      for (int i = 0; i <= steps; ++i) {
        double x;
        double y;
        point(u0 + (u1 - u0) * i / steps, v0 + (v1 - v0) * i / steps, x, y);
        dot(x, y, 2.5, line);
      }
    };
    int k = 0;
    for (double u = 0; u < l.length; ++k) {
      const double w = 40 + (k * 17) % 30;
      stroke(u, 0, std::min(u + w, l.length), 0);
      stroke(u + 4, 0, u + 4, -22);
      stroke(u + w / 2, 0, u + w / 2, -22);
      double x;
      double y;
      point(u + w - 8, -30, x, y);
      dot(x, y, 3.5, line);
      u += w + 18;
    }
    if (reach > 0) stroke(l.length / 2, 0, l.length / 2, reach);
  }
};

// inside tells whether the point lies inside the polygon (crossing count).
bool inside(const std::vector<QORPoint>& polygon, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const QORPoint& p = polygon[i];
    const QORPoint& q = polygon[j];
    if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / double(q.y - p.y) + p.x) in = !in;
  }
  return in;
}

}  // namespace

TEST(FindLines, EachDrawnLineIsFoundWithItsInkInItsOwnPolygon) {
  const struct {
    const char* why;
    int width;
    int height;
    std::vector<WrittenLine> lines;  // in reading order
    double reach;                    // descender of the first line
  } kCases[] = {
      {"two lines sloping against each other", 1400, 600,
       {{100, 200, 1150, 3.0}, {100, 400, 1150, -3.0}}, 0},
      {"a wavy pair", 1400, 500, {{100, 180, 1150, 0, 12}, {100, 300, 1150, 0, -12}}, 0},
      {"a descender meeting the next line's upright strokes", 1400, 500,
       {{100, 180, 1150}, {100, 280, 1150}}, 78},
      {"a block turned 40 degrees beside a level block", 1800, 1100,
       {{100, 200, 900}, {100, 310, 900}, {100, 420, 900}, {100, 530, 900},
        {1150, 700, 500, -40}, {1250, 760, 500, -40}, {1350, 820, 500, -40}},
       0},
      {"a single line", 1400, 400, {{100, 200, 1150}}, 0},
      {"the ends of level lines beside a block turned 90 degrees stay with their lines", 1400,
       900,
       {{100, 150, 600}, {100, 220, 600}, {100, 290, 600}, {100, 360, 600}, {100, 430, 600},
        {100, 500, 600}, {1150, 100, 550, 90}, {1080, 100, 550, 90}, {1010, 100, 550, 90},
        {940, 100, 550, 90}, {870, 100, 550, 90}},
       0},
      {"a short note far along the middle line is a line of its own, read first", 1900, 600,
       {{100, 200, 700}, {1550, 310, 130}, {100, 310, 700}, {100, 420, 700}}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Sheet sheet(c.width, c.height);
    for (size_t k = 0; k < c.lines.size(); ++k) {
      sheet.write(c.lines[k], static_cast<int>(k), k == 0 ? c.reach : 0.0);
    }
    const std::vector<FoundLine> found = findLines(sheet.gray);
    ASSERT_EQ(found.size(), c.lines.size());
    for (size_t k = 0; k < found.size(); ++k) {
      SCOPED_TRACE("line " + std::to_string(k));
      long own = 0;
      long ownInside = 0;
      long othersInside = 0;
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          const int owner = sheet.owner[static_cast<size_t>(y) * c.width + x];
          if (owner == 0) continue;
          const bool in = inside(found[k].polygon, x + 0.5, y + 0.5);
          if (owner == static_cast<int>(k) + 1) {
            ++own;
            ownInside += in ? 1 : 0;
          } else {
            othersInside += in ? 1 : 0;
          }
        }
      }
      // A split descender leaves part of its stroke to the next line.
      EXPECT_GE(ownInside, own * 97 / 100);
      EXPECT_LE(othersInside, own * 3 / 100);
      EXPECT_GE(found[k].baseline.size(), 2u);
    }
  }
}

TEST(ProjectionScore, AboveItsMeanTheLinesOfAWindowCutByTheBlockEdgeOutscoreTheEdge) {
  // Level lines four rows thick, six apart, filling the left half of a 41 x 41 window: the
  // block ends at x = 0. Every column holds 27 points, every one of the 27 inked rows 21.
  std::vector<float> points;
  for (int y = -20; y <= 20; ++y) {
    if ((y + 21) % 6 >= 4) continue;
    for (int x = -20; x <= 0; ++x) points.insert(points.end(), {float(x), float(y), 1.0f});
  }
  const double level = 0.0;
  const double upright = std::numbers::pi / 2;
  // Plain squares: 27 rows of 21 (11907) against 21 columns of 27 (15309): the edge wins.
  EXPECT_NEAR(projectionScore(points, level, 1.0), 11907.0, 1e-6);
  EXPECT_NEAR(projectionScore(points, upright, 1.0), 15309.0, 1e-6);
  // Above a mean of sigma half the line pitch, the lines win.
  EXPECT_GT(projectionScore(points, level, 1.0, 3.0), projectionScore(points, upright, 1.0, 3.0));
}

TEST(FindLines, BlankPageHasNoLine) {
  const QORImage blank(800, 600, 8, true);
  EXPECT_TRUE(findLines(blank).empty());
}

TEST(ComposePolygonZoneLine, WritesPolygonAndBaselineAfterTheBoundingBox) {
  const std::u16string expected =
      u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"10\" row=\"5\" width=\"30\" "
      u"height=\"15\" polygon=\"10,5 40,8 38,20 12,18\" baseline=\"38,16 12,15\" offsets=\"\" "
      u"contents=\"\" segmentation=\"word\" > </DL_ZONE>\r\n";
  EXPECT_EQ(composePolygonZoneLine({{10, 5}, {40, 8}, {38, 20}, {12, 18}}, {{38, 16}, {12, 15}},
                                   100, 50),
            expected);
  // A point past the page's edge stays in the outline; the rectangle stops at the edge.
  EXPECT_EQ(composePolygonZoneLine({{10, 5}, {40, 8}, {38, 20}, {12, 18}}, {{38, 16}, {12, 15}},
                                   36, 50),
            u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"10\" row=\"5\" width=\"26\" "
            u"height=\"15\" polygon=\"10,5 40,8 38,20 12,18\" baseline=\"38,16 12,15\" offsets=\"\" "
            u"contents=\"\" segmentation=\"word\" > </DL_ZONE>\r\n");
}
