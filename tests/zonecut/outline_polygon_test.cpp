#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_fixtures.h"
#include "outline_polygon.h"

namespace {

// blockComponent describes a solid rectangle of ink as the labelling would.
QORLWComponent blockComponent(int left, int top, int width, int height) {
  QORLWComponent c;
  c.left = left;
  c.top = top;
  c.right = left + width - 1;
  c.bottom = top + height - 1;
  for (int row = c.bottom; row >= top; --row) {
    QORDataruns run;
    run.row = row;
    run.start = left;
    run.end = left + width;
    c.runs.push_back(run);
  }
  return c;
}

// componentOf turns rows of '#' ink into a component placed at (left, top).
QORLWComponent componentOf(const std::vector<std::string>& rows, int left, int top) {
  QORLWComponent c;
  c.left = left;
  c.top = top;
  c.right = left + int(rows[0].size()) - 1;
  c.bottom = top + int(rows.size()) - 1;
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size();) {
      if (rows[y][x] != '#') {
        ++x;
        continue;
      }
      QORDataruns run;
      run.row = top + int(y);
      run.start = left + int(x);
      while (x < rows[y].size() && rows[y][x] == '#') ++x;
      run.end = left + int(x);
      c.runs.push_back(run);
    }
  }
  return c;
}

}  // namespace

TEST(CloseGaps, BridgesRowsColumnsAndDiagonals) {
  const struct {
    const char* name;
    int g;
    std::vector<std::string> rows;
    std::vector<std::string> expected;
  } kCases[] = {
      {"row gap of one at g 2", 2, {".#.#."}, {".###."}},
      {"row gap of two needs g 3", 2, {"#..#"}, {"#..#"}},
      {"row gap of two at g 3", 3, {"#..#"}, {"####"}},
      {"column gap", 2, {"#", ".", "#", "."}, {"#", "#", "#", "."}},
      {"diagonal", 5, {"#.", ".#"}, {"##", "##"}},
      {"anti-diagonal", 5, {".#", "#."}, {"##", "##"}},
      // Each filled block is seen by the blocks after it.
      {"diagonal chain", 5, {"#..", ".#.", "..#"}, {"##.", "###", ".##"}},
      // Columns read the input, not the row-bridged copy.
      {"columns read the input", 2, {"#.#", "...", ".#."}, {"###", "...", ".#."}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rowsOf(closeGaps(imageFromRows(c.rows), c.g)), c.expected);
  }
}

TEST(TraceOuterBoundary, GoesOnceAroundFromTheFarthestPoint) {
  // One ink pixel: its four 4-neighbours, from the farthest (below) back to the start (above)
  // along one side, then the other side.
  EXPECT_EQ(traceOuterBoundary(imageFromRows({"...", ".#.", "..."})),
            (Polygon{{1, 2}, {2, 1}, {1, 0}, {0, 1}}));
  // A 3 x 3 block: the ring of 12 background pixels, without the four corners of the frame.
  EXPECT_EQ(traceOuterBoundary(imageFromRows({".....", ".###.", ".###.", ".###.", "....."})),
            (Polygon{{3, 4}, {4, 3}, {4, 2}, {4, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 1}, {0, 2},
                     {0, 3}, {1, 4}, {2, 4}}));
}

TEST(TraceOuterBoundary, EmptyWithoutBoundary) {
  EXPECT_TRUE(traceOuterBoundary(imageFromRows({"...", "...", "..."})).empty());
  // A dead-end line of boundary pixels is pruned away entirely.
  EXPECT_TRUE(traceOuterBoundary(imageFromRows({"#.#"})).empty());
}

TEST(RemoveCollinearPoints, DropsMiddleCornersOfStraightRuns) {
  const struct {
    const char* name;
    Polygon polygon;
    Polygon expected;
  } kCases[] = {
      {"triangle", {{0, 0}, {4, 0}, {0, 3}}, {{0, 0}, {4, 0}, {0, 3}}},
      {"midpoint", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
      // The collinear triple wraps around: corner 0 is the one removed.
      {"wrapping", {{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, {{2, 0}, {2, 2}, {0, 2}, {0, 0}}},
      // The first triple decides: (4,0) goes, not (2,0).
      {"spike", {{0, 0}, {4, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
      {"all on one line", {{0, 0}, {1, 1}, {3, 3}, {2, 2}}, {}},
      {"two corners", {{0, 0}, {5, 1}}, {}},
      {"one corner", {{3, 4}}, {}},
      {"empty", {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Polygon polygon = c.polygon;
    removeCollinearPoints(polygon);
    EXPECT_EQ(polygon, c.expected);
  }
  // The ring of a 5000 x 5000 square, one corner per pixel, keeps its four turns.
  Polygon ring;
  for (int x = 0; x < 5000; ++x) ring.push_back({x, 0});
  for (int y = 0; y < 5000; ++y) ring.push_back({5000, y});
  for (int x = 5000; x > 0; --x) ring.push_back({x, 5000});
  for (int y = 5000; y > 0; --y) ring.push_back({0, y});
  removeCollinearPoints(ring);
  EXPECT_EQ(ring, (Polygon{{0, 0}, {5000, 0}, {5000, 5000}, {0, 5000}}));
}

TEST(ComponentPolygon, FollowsTheBackgroundAroundTheInk) {
  // A single pixel at the page origin: a diamond reaching outside the page.
  EXPECT_EQ(componentPolygon(blockComponent(0, 0, 1, 1)),
            (Polygon{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}));
  // A solid 3 x 3 square at (2, 2): only the corners where the ring turns remain.
  EXPECT_EQ(componentPolygon(blockComponent(2, 2, 3, 3)),
            (Polygon{{4, 5}, {5, 4}, {5, 2}, {4, 1}, {2, 1}, {1, 2}, {1, 4}, {2, 5}}));
}

TEST(ComponentPolygon, ClosesCorridorsBeforeTracing) {
  // Ink walls around a winding corridor two pixels wide.
  const std::vector<std::string> ink = {
      "#..##########", "#..##########", "#...........#", "#...........#",
      "##########..#", "#...........#", "#...........#", "#..##########",
      "#...........#", "#...........#", "#############"};
  // Traced as it is, the boundary runs into the corridor and the list jumps.
  std::vector<std::string> padded{std::string(15, '.')};
  for (const std::string& row : ink) padded.push_back("." + row + ".");
  padded.push_back(std::string(15, '.'));
  const Polygon raw = traceOuterBoundary(closeGaps(imageFromRows(padded), 2));
  bool jumps = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    const Vertex a = raw[i];
    const Vertex b = raw[(i + 1) % raw.size()];
    jumps = jumps || (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) >= 9;
  }
  EXPECT_TRUE(jumps);
  // Gaps of 3 close the corridor: the outline is that of a solid 13 x 11 block.
  EXPECT_EQ(componentPolygon(componentOf(ink, 1, 1)),
            (Polygon{{13, 12}, {14, 11}, {14, 1}, {13, 0}, {1, 0}, {0, 1}, {0, 11}, {1, 12}}));
}

TEST(ComponentPolygon, FallsBackToTheGrownBox) {
  // The trace of this shape always leaves its second side after one pixel (two boundary
  // pixels share the largest distance), and no gap length changes the shape.
  EXPECT_EQ(componentPolygon(componentOf({"..##", "####", "#...", "#..."}, 3, 2)),
            (Polygon{{2, 1}, {7, 1}, {7, 6}, {2, 6}}));
  // The same shape with its arms drawn out to a square of 600: every one of the 600 gap
  // lengths fails, most of them without bridging anything.
  std::vector<std::string> rows(600, "#" + std::string(599, '.'));
  rows[0] = ".." + std::string(598, '#');
  rows[1] = std::string(600, '#');
  EXPECT_EQ(componentPolygon(componentOf(rows, 10, 20)),
            (Polygon{{9, 19}, {610, 19}, {610, 620}, {9, 620}}));
}

TEST(ComponentPolygon, BridgingGapLengthAfterFailuresStillCloses) {
  // A frame open at the bottom by four pixels: gap lengths 2 to 4 bridge no background and
  // their traces run into the opening with a jump; 5 bridges the opening, and the outline is
  // that of a solid 9 x 7 block.
  const std::vector<std::string> ink = {"#########", "#.......#", "#.......#", "#.......#",
                                        "#.......#", "#.......#", "##....###"};
  EXPECT_EQ(componentPolygon(componentOf(ink, 0, 0)),
            (Polygon{{8, 7}, {9, 6}, {9, 0}, {8, -1}, {0, -1}, {-1, 0}, {-1, 6}, {0, 7}}));
}
