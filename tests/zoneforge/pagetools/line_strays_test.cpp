#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pagefile/zone_polygon.h"
#include "pagetools/lines/line_strays.h"

namespace {

// Bar is a line drawn as an upright rectangle from x0 to x1 and from y - half to y + half, its
// baseline along its middle from x1 (the end furthest along) to x0, in block `block` of
// pitch 60, holding `ink` pixels.
struct Bar {
  int x0;
  int x1;
  int y;
  int block;
  int ink;
  int half = 15;
};

PlacedLine placed(const Bar& b) {
  PlacedLine line;
  line.line.polygon = {
      {b.x0, b.y - b.half}, {b.x1, b.y - b.half}, {b.x1, b.y + b.half}, {b.x0, b.y + b.half}};
  line.line.baseline = {{b.x1, b.y}, {b.x0, b.y}};
  line.block = b.block;
  line.pitch = 60.0;
  line.ink = b.ink;
  return line;
}

// boxText gives "left,top right,bottom" of a ring.
std::string boxText(const std::vector<QORPoint>& ring) {
  int left = ring.front().x, right = left, top = ring.front().y, bottom = top;
  for (const QORPoint& p : ring) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(right) + "," +
         std::to_string(bottom);
}

bool keptByReaders(const std::vector<QORPoint>& ring) {
  PointList points;
  for (const QORPoint& p : ring) points.push_back({p.x, p.y});
  return checkPolygon(points, 0, 0).empty();
}

}  // namespace

TEST(AbsorbStrayPieces, TakesASmallLineOfAnotherBlockLyingAgainstALineInItsBand) {
  // Three lines of block 0, a pitch of 60 apart, 1000 pixels of ink each: lines under 500
  // pixels are small, and the reach is 0.2 of 60 = 12 pixels.
  const std::vector<Bar> text = {{300, 600, 100, 0, 1000}, {300, 600, 200, 0, 1000},
                                 {300, 600, 300, 0, 1000}};
  const struct {
    const char* why;
    std::vector<Bar> more;           // after the text's lines
    std::vector<std::string> boxes;  // of the lines given back, in order
  } kCases[] = {
      {"a piece of block 1 continuing the first line, 2 pixels past its end",
       {{280, 298, 100, 1, 100}},
       {"280,85 600,115", "300,185 600,215", "300,285 600,315"}},
      {"the piece 20 pixels past the end",
       {{260, 280, 100, 1, 100}},
       {"300,85 600,115", "300,185 600,215", "300,285 600,315", "260,85 280,115"}},
      {"the piece in the text's own block",
       {{280, 298, 100, 0, 100}},
       {"300,85 600,115", "300,185 600,215", "300,285 600,315", "280,85 298,115"}},
      {"the piece holding more than half the median line ink",
       {{280, 298, 100, 1, 600}},
       {"300,85 600,115", "300,185 600,215", "300,285 600,315", "280,85 298,115"}},
      // 400 of 1400 joined pixels is more than a quarter: a short line of its own.
      {"a small piece holding over a quarter of the joined line's ink stays",
       {{280, 298, 100, 1, 400}},
       {"300,85 600,115", "300,185 600,215", "300,285 600,315", "280,85 298,115"}},
      // 330 of 1330 is just under a quarter.
      {"a piece holding just under a quarter of the joined line's ink is taken",
       {{280, 298, 100, 1, 330}},
       {"280,85 600,115", "300,185 600,215", "300,285 600,315"}},
      // Its centre lies 32 pixels below the first baseline, more than half a pitch.
      {"a piece against the first line's bottom, below its band",
       {{400, 420, 132, 1, 100}},
       {"300,85 600,115", "300,185 600,215", "300,285 600,315", "400,117 420,147"}},
      {"the line of block 2 ten pixels beyond the piece is farther than the first line",
       {{280, 298, 100, 1, 100}, {100, 270, 100, 2, 1000}},
       {"280,85 600,115", "300,185 600,215", "300,285 600,315", "100,85 270,115"}},
      {"a piece over the first line's top edge",
       {{400, 420, 90, 1, 100, 10}},
       {"300,80 600,115", "300,185 600,215", "300,285 600,315"}},
      // No bridge, of the piece or of its convex hull, keeps the outline from touching
      // itself; lying along the line within its span, the piece is merged with it along
      // the line instead.
      {"a piece right across the first line is merged with it",
       {{400, 420, 100, 1, 100, 30}},
       {"300,70 600,130", "300,185 600,215", "300,285 600,315"}},
      // 400 of 1400 joined pixels, over a quarter, but lying along the line within its span
      // and its band (centre 10 pixels off, within 0.35 of 60 = 21), however near the outlines.
      {"a larger piece along the first line, in its band, is taken",
       {{400, 450, 110, 1, 400}},
       {"300,85 600,125", "300,185 600,215", "300,285 600,315"}},
      {"the larger piece 25 pixels off the first baseline stays",
       {{400, 450, 125, 1, 400}},
       {"300,85 600,115", "300,185 600,215", "300,285 600,315", "400,110 450,140"}},
      // 40 of its 80 pixels along lie within the first line's span, less than 0.8.
      {"the larger piece half past the first line's end stays",
       {{260, 340, 110, 1, 400}},
       {"300,85 600,115", "300,185 600,215", "300,285 600,315", "260,95 340,125"}},
      {"the larger piece along the first line in the text's own block stays",
       {{400, 450, 110, 0, 400}},
       {"300,85 600,115", "300,185 600,215", "300,285 600,315", "400,95 450,125"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    std::vector<PlacedLine> lines;
    for (const Bar& b : text) lines.push_back(placed(b));
    for (const Bar& b : c.more) lines.push_back(placed(b));
    absorbStrayPieces(lines);
    ASSERT_EQ(lines.size(), c.boxes.size());
    for (size_t k = 0; k < lines.size(); ++k) {
      SCOPED_TRACE("line " + std::to_string(k));
      EXPECT_EQ(boxText(lines[k].line.polygon), c.boxes[k]);
      EXPECT_TRUE(keptByReaders(lines[k].line.polygon));
    }
    // The text's lines keep their baselines.
    EXPECT_EQ(lines[0].line.baseline.front().x, 600);
    EXPECT_EQ(lines[0].line.baseline.back().x, 300);
  }
}

TEST(OutlineGap, GivesTheLeastDistanceBetweenEdgesOrZeroWhereTheyMeet) {
  const std::vector<QORPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const struct {
    const char* why;
    std::vector<QORPoint> other;
    double gap;
  } kCases[] = {
      {"beside it", {{13, 0}, {20, 0}, {20, 10}, {13, 10}}, 3.0},
      {"off a corner, 3 and 4 pixels", {{13, 14}, {20, 14}, {20, 20}, {13, 20}}, 5.0},
      {"inside it", {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, 0.0},
      {"a bar right through it, no point inside", {{-5, 4}, {15, 4}, {15, 6}, {-5, 6}}, 0.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(outlineGap(square, c.other), c.gap);
    EXPECT_DOUBLE_EQ(outlineGap(c.other, square), c.gap);
  }
}

TEST(AcrossBaseline, MeasuresAcrossTheLineWithItsEndEdgesCarriedOn) {
  const std::vector<QORPoint> straight = {{600, 100}, {300, 100}};
  // Bends down at 450: its last edge runs 150 left for every 60 down.
  const std::vector<QORPoint> bent = {{600, 100}, {450, 100}, {300, 160}};
  const struct {
    const char* why;
    const std::vector<QORPoint>& baseline;
    double x;
    double y;
    double across;
  } kCases[] = {
      {"below the middle", straight, 450, 130, 30.0},
      {"past the last end", straight, 200, 110, 10.0},
      {"past the first end", straight, 700, 90, 10.0},
      {"above the bend", bent, 450, 90, 10.0},
      {"on the last edge carried on", bent, 150, 220, 0.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_NEAR(acrossBaseline(c.baseline, c.x, c.y), c.across, 1e-9);
  }
}
