#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "pagefile/zone_polygon.h"
#include "pagetools/lines/line_joins.h"
#include "pagetools/lines/outline_merge.h"

namespace {

std::vector<QORPoint> rectangle(int x0, int y0, int x1, int y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

int64_t twiceArea(const std::vector<QORPoint>& ring) {
  int64_t area = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const QORPoint& p = ring[i];
    const QORPoint& q = ring[(i + 1) % ring.size()];
    area += static_cast<int64_t>(p.x) * q.y - static_cast<int64_t>(q.x) * p.y;
  }
  return area;
}

}  // namespace

TEST(MergeAlong, ReachesFromTheLeastToTheGreatestAcrossOfBothRings) {
  // A level line 0..100 by 0..10 (1000 pixels of area) and a piece 40..60 by 5..20 lying
  // along its bottom (200 more below it); the upright one turned 90 degrees. Places along are
  // sampled half a pixel in from the ends, so a step across lies a pixel later: past the
  // line's end at 100 the piece's 2..8 begins at 101 (1000 + 8 + 29 * 6 = 1182).
  const struct {
    const char* why;
    std::vector<QORPoint> a;
    std::vector<QORPoint> b;
    double angle;
    std::vector<QORPoint> inside;
    std::vector<QORPoint> outside;
    int64_t twiceArea;  // 0 where no outline is given
  } kCases[] = {
      {"a piece along a level line's bottom", rectangle(0, 0, 100, 10), rectangle(40, 5, 60, 20),
       0.0, {{50, 18}, {50, 2}, {5, 5}, {95, 5}}, {{20, 15}, {80, 15}, {50, 22}}, 2 * 1200},
      {"a piece past the line's end", rectangle(0, 0, 100, 10), rectangle(90, 2, 130, 8), 0.0,
       {{120, 5}, {95, 9}}, {{120, 9}, {120, 1}, {135, 5}}, 2 * 1182},
      {"an upright line", rectangle(0, 0, 10, 100), rectangle(5, 40, 20, 60),
       std::numbers::pi / 2, {{18, 50}, {2, 50}}, {{15, 20}, {15, 80}}, 2 * 1200},
      // The same ring turning the other way: the outline turns as the first ring does.
      {"a ring turning the other way", {{0, 0}, {0, 10}, {100, 10}, {100, 0}},
       rectangle(40, 5, 60, 20), 0.0, {{50, 18}}, {{20, 15}}, -2 * 1200},
      {"rings apart along", rectangle(0, 0, 100, 10), rectangle(110, 0, 130, 10), 0.0, {}, {},
       0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const std::vector<QORPoint> ring = mergeAlong(c.a, c.b, c.angle, 10000);
    if (c.twiceArea == 0) {
      EXPECT_TRUE(ring.empty());
      continue;
    }
    ASSERT_GE(ring.size(), 3u);
    PointList points;
    for (const QORPoint& p : ring) points.push_back({p.x, p.y});
    EXPECT_EQ(checkPolygon(points, 0, 0), "");
    EXPECT_EQ(twiceArea(ring), c.twiceArea);
    for (const QORPoint& p : c.inside) {
      SCOPED_TRACE("inside " + std::to_string(p.x) + "," + std::to_string(p.y));
      EXPECT_TRUE(insideRing(ring, p));
    }
    for (const QORPoint& p : c.outside) {
      SCOPED_TRACE("outside " + std::to_string(p.x) + "," + std::to_string(p.y));
      EXPECT_FALSE(insideRing(ring, p));
    }
  }
}

TEST(MergeAlong, GivesNoOutlineOfMorePointsThanAllowed) {
  // A staircase of 8 steps holds more than 8 points once merged.
  std::vector<QORPoint> stairs;
  for (int k = 0; k < 8; ++k) {
    stairs.push_back({10 * k, 2 * k});
    stairs.push_back({10 * k + 10, 2 * k});
  }
  stairs.push_back({80, 30});
  stairs.push_back({0, 30});
  EXPECT_TRUE(mergeAlong(stairs, rectangle(20, 20, 40, 40), 0.0, 8).empty());
  EXPECT_FALSE(mergeAlong(stairs, rectangle(20, 20, 40, 40), 0.0, 100).empty());
}

TEST(MergeAlong, KeepsItsPointsWithinTheRingsBox) {
  // Rounding the turned ends stepped a pixel past the rings: to -1,4 in the first case, to
  // 2,-1 in the second, off the page where the rings lie on its edge.
  const struct {
    const char* why;
    std::vector<QORPoint> a;
    std::vector<QORPoint> b;
    double angle;
    QORPoint most;  // the box's far corner; its near one is 0,0
  } kCases[] = {
      {"a piece at the left edge beside a line sloping 2 degrees", rectangle(10, 0, 60, 20),
       rectangle(0, 2, 12, 18), -0.035964176702798084, {60, 20}},
      {"a piece in the top left corner along a line at 72 degrees",
       {{0, 6}, {30, 41}, {40, 36}, {10, 2}}, {{3, 0}, {6, 4}, {0, 6}, {0, 0}},
       1.2566370614359157, {40, 41}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const std::vector<QORPoint> ring = mergeAlong(c.a, c.b, c.angle, 10000);
    ASSERT_GE(ring.size(), 3u);
    for (const QORPoint& p : ring) {
      SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
      EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= c.most.x && p.y <= c.most.y);
    }
  }
}
