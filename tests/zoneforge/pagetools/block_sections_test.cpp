#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "QORImage.h"
#include "pagetools/lines/block_sections.h"
#include "pagetools/lines/page_ink.h"

namespace {

// drawTurningLines writes `lines` rows of words 60 pixels apart from x 100, y 100 on, each
// `length` pixels long, whose direction turns evenly from `from` to `to` degrees along it: a
// baseline stroke per word, two upright strokes of 22 pixels and a dot 30 pixels above.
QORImage drawTurningLines(int lines, double length, double from, double to) {
  QORImage page(2700, 900, 8, true);
  const auto dot = [&](double cx, double cy, double r) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y) {
      for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
        if (x < 0 || y < 0 || x >= page.head.width || y >= page.head.height) continue;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) page.qorSetPixel(x, y, 0);
      }
    }
  };
  for (int line = 0; line < lines; ++line) {
    // The path, one pixel a step: x, y and direction at each step along the line.
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<double> as;
    double x = 100.0;
    double y = 100.0 + 60.0 * line;
    for (int u = 0; u <= static_cast<int>(length); ++u) {
      const double a = (from + (to - from) * u / length) * std::numbers::pi / 180.0;
      xs.push_back(x);
      ys.push_back(y);
      as.push_back(a);
      x += std::cos(a);
      y += std::sin(a);
    }
    const auto up = [&](size_t u, double h, double r) {
      u = std::min(u, xs.size() - 1);
      dot(xs[u] + h * std::sin(as[u]), ys[u] - h * std::cos(as[u]), r);
    };
    int k = 0;
    for (double u = 0; u < length; ++k) {
      const double w = 40 + (k * 17) % 30;
      for (double t = u; t < std::min(u + w, length); ++t) up(static_cast<size_t>(t), 0, 2.5);
      for (double h = 0; h <= 22; ++h) {
        up(static_cast<size_t>(u + 4), h, 2.5);
        up(static_cast<size_t>(u + w / 2), h, 2.5);
      }
      up(static_cast<size_t>(u + w - 8), 30, 3.5);
      u += w + 18;
    }
  }
  return page;
}

// wholeBlock is every component of `ink` as one block of direction `degrees`.
TextBlock wholeBlock(const PageInk& ink, double degrees) {
  TextBlock block;
  block.angle = degrees * std::numbers::pi / 180.0;
  for (size_t i = 0; i < ink.components.size(); ++i) {
    block.members.push_back(static_cast<int>(i));
    block.ink += ink.components[i].ink;
  }
  return block;
}

double centreAlong(const InkComponent& c, double angle) {
  return (c.left + c.right + 1) / 2.0 * std::cos(angle) +
         (c.top + c.bottom + 1) / 2.0 * std::sin(angle);
}

}  // namespace

TEST(BlockSections, CutsLongLinesThatTurnAlongTheirLengthIntoSectionsOfTheirOwnDirection) {
  const struct {
    const char* why;
    double length;
    double from;  // degrees at the lines' start
    double to;    // and at their end
    size_t sections;
  } kCases[] = {
      // About 2470 pixels with the strokes' ends and dots: 9.1 sections of 270 (4.5 pitches).
      {"lines turning from -3 to 3 degrees over 2400 pixels", 2400, -3, 3, 9},
      {"level lines stay whole", 2400, 0, 0, 0},
      {"lines sloping 4 degrees all along stay whole", 2400, 4, 4, 0},
      // 9 pitches: no longer than two sections.
      {"turning lines of 500 pixels are too short to cut", 500, -3, 3, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const PageInk ink = collectPageInk(drawTurningLines(6, c.length, c.from, c.to));
    const TextBlock block = wholeBlock(ink, (c.from + c.to) / 2);
    const std::vector<TextBlock> sections = blockSections(ink, 60.0, block);
    ASSERT_EQ(sections.size(), c.sections);
    if (sections.empty()) continue;
    // The first section takes the lines' direction at their start (-2.7 degrees over its 270
    // pixels), not the block's (0).
    EXPECT_NEAR(sections.front().angle * 180 / std::numbers::pi, c.from, 1.0);
    // Every member in one section, the sections one after another along the block.
    size_t members = 0;
    double reached = -1e9;
    for (size_t s = 0; s < sections.size(); ++s) {
      SCOPED_TRACE("section " + std::to_string(s));
      double low = 1e9;
      double high = -1e9;
      long long sum = 0;
      for (int index : sections[s].members) {
        const InkComponent& k = ink.components[static_cast<size_t>(index)];
        low = std::min(low, centreAlong(k, block.angle));
        high = std::max(high, centreAlong(k, block.angle));
        sum += k.ink;
      }
      EXPECT_GT(low, reached);
      EXPECT_EQ(sections[s].ink, sum);
      reached = high;
      members += sections[s].members.size();
    }
    EXPECT_EQ(members, block.members.size());
  }
}

TEST(BlockSections, NoPitchOrNoMembersNoSections) {
  const PageInk ink = collectPageInk(drawTurningLines(6, 2400, -3, 3));
  EXPECT_TRUE(blockSections(ink, 0.0, wholeBlock(ink, 0)).empty());
  EXPECT_TRUE(blockSections(ink, 60.0, TextBlock{}).empty());
}
