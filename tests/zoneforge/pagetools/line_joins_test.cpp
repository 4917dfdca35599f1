#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pagefile/zone_polygon.h"
#include "pagetools/lines/block_sections.h"
#include "pagetools/lines/line_joins.h"

namespace {

// Piece is a line drawn as an upright rectangle, its baseline along its middle from `x1` (the
// end furthest along) to `x0`, in block `block` of direction `degrees` and pitch 60.
struct Piece {
  int x0;
  int x1;
  int y;
  int block;
  double degrees = 0.0;
};

PlacedLine placed(const Piece& p) {
  PlacedLine line;
  line.line.polygon = {{p.x0, p.y - 15}, {p.x1, p.y - 15}, {p.x1, p.y + 15}, {p.x0, p.y + 15}};
  line.line.baseline = {{p.x1, p.y}, {p.x0, p.y}};
  line.block = p.block;
  line.angle = p.degrees * 3.14159265358979 / 180.0;
  line.pitch = 60.0;
  return line;
}

std::string pointsText(const std::vector<QORPoint>& points) {
  std::string text;
  for (const QORPoint& p : points) {
    text += (text.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
  }
  return text;
}

bool keptByReaders(const std::vector<QORPoint>& ring) {
  PointList points;
  for (const QORPoint& p : ring) points.push_back({p.x, p.y});
  return checkPolygon(points, 0, 0).empty();
}

}  // namespace

TEST(JoinLinePieces, JoinsRowsOfLinesThatContinueEachOtherAcrossBlocks) {
  const struct {
    const char* why;
    std::vector<Piece> pieces;          // in reading order
    std::vector<std::string> baselines;  // of the lines given back, in order
  } kCases[] = {
      {"two lines each continued 20 pixels on in another block",
       {{300, 600, 100, 0}, {300, 600, 160, 0}, {100, 280, 100, 1}, {100, 280, 160, 1}},
       {"600,100 300,100 280,100 100,100", "600,160 300,160 280,160 100,160"}},
      {"a line of three pieces, each in a block of its own",
       {{400, 600, 100, 0}, {400, 600, 160, 0}, {220, 380, 100, 1}, {220, 380, 160, 1},
        {40, 200, 100, 2}, {40, 200, 160, 2}},
       {"600,100 400,100 380,100 220,100 200,100 40,100",
        "600,160 400,160 380,160 220,160 200,160 40,160"}},
      // A lone pair of near ends is as likely a neighbouring line's.
      {"one line alone continued in another block",
       {{300, 600, 100, 0}, {300, 600, 160, 0}, {100, 280, 100, 1}},
       {"600,100 300,100", "600,160 300,160", "280,100 100,100"}},
      {"the other block's lines half a pitch lower",
       {{300, 600, 100, 0}, {300, 600, 160, 0}, {100, 280, 130, 1}, {100, 280, 190, 1}},
       {"600,100 300,100", "600,160 300,160", "280,130 100,130", "280,190 100,190"}},
      {"ends a pitch and a half apart",
       {{300, 600, 100, 0}, {300, 600, 160, 0}, {100, 210, 100, 1}, {100, 210, 160, 1}},
       {"600,100 300,100", "600,160 300,160", "210,100 100,100", "210,160 100,160"}},
      // The continuing lines' ends, read as lines turned 90 degrees, point along them.
      {"the other block turned 90 degrees",
       {{300, 600, 100, 0}, {300, 600, 160, 0}, {100, 280, 100, 1, 90}, {100, 280, 160, 1, 90}},
       {"600,100 300,100", "600,160 300,160", "280,100 100,100", "280,160 100,160"}},
      // A row bends together: where most of its lines pair by one offset, a line whose
      // ends lie too far apart for a pair of its own joins as well.
      {"a row of four lines, the last one's ends a pitch and a half apart",
       {{300, 600, 100, 0}, {300, 600, 160, 0}, {300, 600, 220, 0}, {300, 600, 280, 0},
        {100, 280, 100, 1}, {100, 280, 160, 1}, {100, 280, 220, 1}, {100, 210, 280, 1}},
       {"600,100 300,100 280,100 100,100", "600,160 300,160 280,160 100,160",
        "600,220 300,220 280,220 100,220", "600,280 300,280 210,280 100,280"}},
      {"a row of four lines, the other block's read bottom to top",
       {{300, 600, 100, 0}, {300, 600, 160, 0}, {300, 600, 220, 0}, {300, 600, 280, 0},
        {100, 280, 280, 1}, {100, 280, 220, 1}, {100, 280, 160, 1}, {100, 210, 100, 1}},
       {"600,100 300,100 210,100 100,100", "600,160 300,160 280,160 100,160",
        "600,220 300,220 280,220 100,220", "600,280 300,280 280,280 100,280"}},
      {"a row of three lines, the last one's ends a pitch and a half apart",
       {{300, 600, 100, 0}, {300, 600, 160, 0}, {300, 600, 220, 0},
        {100, 280, 100, 1}, {100, 280, 160, 1}, {100, 210, 220, 1}},
       {"600,100 300,100 280,100 100,100", "600,160 300,160 280,160 100,160",
        "600,220 300,220", "210,220 100,220"}},
      {"a row of four lines, the last one's ends two pitches and a half apart",
       {{300, 600, 100, 0}, {300, 600, 160, 0}, {300, 600, 220, 0}, {300, 600, 280, 0},
        {100, 280, 100, 1}, {100, 280, 160, 1}, {100, 280, 220, 1}, {100, 150, 280, 1}},
       {"600,100 300,100 280,100 100,100", "600,160 300,160 280,160 100,160",
        "600,220 300,220 280,220 100,220", "600,280 300,280", "150,280 100,280"}},
      {"pieces of one block stay apart",
       {{300, 600, 100, 0}, {300, 600, 160, 0}, {100, 280, 100, 0}, {100, 280, 160, 0}},
       {"600,100 300,100", "600,160 300,160", "280,100 100,100", "280,160 100,160"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    std::vector<PlacedLine> lines;
    for (const Piece& p : c.pieces) lines.push_back(placed(p));
    const std::vector<FoundLine> joined = joinLinePieces(lines);
    ASSERT_EQ(joined.size(), c.baselines.size());
    for (size_t k = 0; k < joined.size(); ++k) {
      SCOPED_TRACE("line " + std::to_string(k));
      EXPECT_EQ(pointsText(joined[k].baseline), c.baselines[k]);
      EXPECT_TRUE(keptByReaders(joined[k].polygon));
    }
  }
}

TEST(JoinPlacedPieces, AJoinedLineKeepsItsFirstPiecesPlaceWithTheInkOfAll) {
  std::vector<PlacedLine> lines;
  for (const Piece& p : std::vector<Piece>{
           {300, 600, 100, 0}, {300, 600, 160, 0}, {100, 280, 100, 1, 20}, {100, 280, 160, 1, 20}}) {
    lines.push_back(placed(p));
    lines.back().ink = 100 * (static_cast<int>(lines.size()));
  }
  const std::vector<PlacedLine> joined = joinPlacedPieces(lines);
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_EQ(joined[0].block, 0);
  EXPECT_DOUBLE_EQ(joined[0].angle, 0.0);
  EXPECT_EQ(joined[0].ink, 100 + 300);
  EXPECT_EQ(joined[1].ink, 200 + 400);
  EXPECT_EQ(pointsText(joined[1].line.baseline), "600,160 300,160 280,160 100,160");
}

TEST(BridgeOutlines, JoinsTwoRingsAcrossTheirFacingEdges) {
  const std::vector<QORPoint> left = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The facing edges (10,0)-(10,10) and (20,10)-(20,0) give way to the bridge's two edges.
  EXPECT_EQ(pointsText(bridgeOutlines(left, {{20, 0}, {30, 0}, {30, 10}, {20, 10}})),
            "10,10 0,10 0,0 10,0 20,0 30,0 30,10 20,10");
  // Overlapping ends: the bridge cuts the first ring's edge that crosses into the second.
  EXPECT_EQ(pointsText(bridgeOutlines(left, {{8, 2}, {20, 2}, {30, 2}, {30, 8}, {20, 8}, {8, 8}})),
            "10,10 0,10 0,0 10,0 8,2 20,2 30,2 30,8 20,8 8,8");
  // A bar right through the ring, none of its points inside: no bridge keeps the outline free
  // of crossings.
  EXPECT_TRUE(bridgeOutlines(left, {{-5, 4}, {15, 4}, {15, 6}, {-5, 6}}).empty());
  EXPECT_TRUE(bridgeOutlines(left, {{20, 0}, {30, 0}}).empty());
}

TEST(JoinSectionPieces, JoinsPiecesOfOneLineInSectionsOfOneBlock) {
  const struct {
    const char* why;
    std::vector<Piece> pieces;
    std::vector<int> origin;             // per block
    std::vector<std::string> baselines;  // of the lines given back, in order
  } kCases[] = {
      {"two rows, each continued 10 pixels on and 4 across in the next section",
       {{300, 600, 100, 0}, {300, 600, 160, 0}, {100, 290, 104, 1}, {100, 290, 164, 1}},
       {0, 0},
       {"600,100 300,100 290,104 100,104", "600,160 300,160 290,164 100,164"}},
      {"a line of three sections",
       {{400, 600, 100, 0}, {220, 390, 100, 1}, {40, 210, 100, 2}},
       {0, 0, 0},
       {"600,100 400,100 390,100 220,100 210,100 40,100"}},
      {"pieces of blocks not cut from one block stay apart",
       {{300, 600, 100, 0}, {100, 290, 100, 1}},
       {0, 1},
       {"600,100 300,100", "290,100 100,100"}},
      {"pieces of one section stay apart",
       {{300, 600, 100, 0}, {100, 290, 100, 0}},
       {0},
       {"600,100 300,100", "290,100 100,100"}},
      // 0.4 pitch is 24 pixels.
      {"ends 25 pixels apart across stay apart",
       {{300, 600, 100, 0}, {100, 290, 125, 1}},
       {0, 0},
       {"600,100 300,100", "290,125 100,125"}},
      {"ends 61 pixels apart along stay apart",
       {{300, 600, 100, 0}, {100, 239, 100, 1}},
       {0, 0},
       {"600,100 300,100", "239,100 100,100"}},
      {"of two tails meeting one head the nearer joins",
       {{300, 600, 100, 0}, {100, 280, 100, 1}, {100, 290, 110, 1}},
       {0, 0},
       {"600,100 300,100 290,110 100,110", "280,100 100,100"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    std::vector<PlacedLine> lines;
    for (const Piece& p : c.pieces) {
      lines.push_back(placed(p));
      lines.back().ink = 100;
    }
    joinSectionPieces(lines, c.origin);
    ASSERT_EQ(lines.size(), c.baselines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(pointsText(lines[k].line.baseline), c.baselines[k]);
    }
    // A joined line holds the ink of its pieces and keeps the first piece's block.
    if (lines.size() == 1) {
      EXPECT_EQ(lines.front().ink, 100 * static_cast<int64_t>(c.pieces.size()));
      EXPECT_EQ(lines.front().block, c.pieces.front().block);
      EXPECT_GE(lines.front().line.polygon.size(), 8u);
    }
  }
}
