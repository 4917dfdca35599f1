#include "pagetools/lines/block_sections.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>

#include "pagetools/lines/page_ink.h"

namespace {

constexpr double kSectionPitches = 10.0;
constexpr double kSpreadDegrees = 2.0;
constexpr double kAcrossPitches = 0.3;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

Sections sectionLongBlocks(const PageInk& ink, const std::vector<double>& pitches,
                           std::vector<TextBlock>& blocks) {
  Sections out;
  std::vector<size_t>& changed = out.changed;
  for (size_t k = 0; k < blocks.size(); ++k) out.origin.push_back(static_cast<int>(k));
  const size_t count = std::min(blocks.size(), pitches.size());
  for (size_t i = 0; i < count; ++i) {
    const double pitch = pitches[i];
    if (pitch <= 0.0) continue;
    const double sectionLength = (std::getenv("SEC_P") ? std::atof(std::getenv("SEC_P")) : kSectionPitches) * pitch;
    const TextBlock& block = blocks[i];
    const double cosA = std::cos(block.angle);
    const double sinA = std::sin(block.angle);
    double minU = std::numeric_limits<double>::max();
    double maxU = std::numeric_limits<double>::lowest();
    for (int index : block.members) {
      forEachCorner(ink.components[static_cast<size_t>(index)], [&](double x, double y) {
        minU = std::min(minU, x * cosA + y * sinA);
        maxU = std::max(maxU, x * cosA + y * sinA);
      });
    }
    if (std::getenv("SECTIONS_DEBUG")) std::fprintf(stderr, "  block %zu len/pitch %.1f angle %.1f members %zu\n", i, (maxU-minU)/pitch, block.angle*180/kPi, block.members.size());
    if (block.members.empty() || maxU - minU <= 2 * sectionLength) continue;
    const int sections = static_cast<int>(std::lround((maxU - minU) / sectionLength));
    const double length = (maxU - minU) / sections;
    std::vector<TextBlock> parts(static_cast<size_t>(sections));
    for (int index : block.members) {
      const InkComponent& c = ink.components[static_cast<size_t>(index)];
      const double u = (c.left + c.right + 1) / 2.0 * cosA + (c.top + c.bottom + 1) / 2.0 * sinA;
      const int s = std::clamp(static_cast<int>((u - minU) / length), 0, sections - 1);
      parts[static_cast<size_t>(s)].members.push_back(index);
      parts[static_cast<size_t>(s)].ink += c.ink;
    }
    const double around = block.angle;
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (TextBlock& part : parts) {
      if (part.members.empty()) continue;
      part.angle = refinedBlockAngle(ink, part.members, around);
      // 1. Refined within 6 degrees of the block's angle, unwrapped about it.
      double a = part.angle;
      if (a - around > kPi / 2) a -= kPi;
      if (around - a > kPi / 2) a += kPi;
      low = std::min(low, a);
      high = std::max(high, a);
    }
    if (std::getenv("SECTIONS_DEBUG")) {
      std::fprintf(stderr, "block %zu angle %.1f len %.0f pitch %.0f sections %d:", i, around * 180 / kPi, maxU - minU, pitch, sections);
      for (const TextBlock& p : parts) std::fprintf(stderr, " %.1f", p.angle * 180 / kPi);
      std::fprintf(stderr, "\n");
    }
    if ((high - low) * 180.0 / kPi <= (std::getenv("SEC_D") ? std::atof(std::getenv("SEC_D")) : kSpreadDegrees)) continue;
    parts.erase(std::remove_if(parts.begin(), parts.end(),
                               [](const TextBlock& p) { return p.members.empty(); }),
                parts.end());
    blocks[i] = std::move(parts.front());
    changed.push_back(i);
    for (size_t p = 1; p < parts.size(); ++p) {
      changed.push_back(blocks.size());
      out.origin.push_back(static_cast<int>(i));
      blocks.push_back(std::move(parts[p]));
    }
  }
  return out;
}

void joinSectionPieces(std::vector<PlacedLine>& lines, const std::vector<int>& origin) {
  const auto originOf = [&](const PlacedLine& l) {
    return l.block >= 0 && static_cast<size_t>(l.block) < origin.size()
               ? origin[static_cast<size_t>(l.block)]
               : -1 - l.block;
  };
  for (bool joined = true; joined;) {
    joined = false;
    const size_t count = lines.size();
    // Per line: the nearest tail of another section's line its head meets, and the reverse.
    std::vector<int> headTo(count, -1);
    std::vector<int> tailTo(count, -1);
    std::vector<double> headDistance(count, std::numeric_limits<double>::max());
    std::vector<double> tailDistance(count, std::numeric_limits<double>::max());
    for (size_t a = 0; a < count; ++a) {
      const PlacedLine& la = lines[a];
      if (la.line.baseline.empty()) continue;
      const QORPoint head = la.line.baseline.front();
      const double cosA = std::cos(la.angle);
      const double sinA = std::sin(la.angle);
      for (size_t c = 0; c < count; ++c) {
        const PlacedLine& lc = lines[c];
        if (c == a || lc.block == la.block || lc.line.baseline.empty() ||
            originOf(lc) != originOf(la)) {
          continue;
        }
        const QORPoint tail = lc.line.baseline.back();
        const double dx = tail.x - head.x;
        const double dy = tail.y - head.y;
        const double along = dx * cosA + dy * sinA;
        const double across = -dx * sinA + dy * cosA;
        const double pitch = std::max(la.pitch, lc.pitch);
        if (std::abs(across) > kAcrossPitches * pitch || std::abs(along) > pitch) continue;
        const double d = std::hypot(dx, dy);
        if (d < headDistance[a]) {
          headDistance[a] = d;
          headTo[a] = static_cast<int>(c);
        }
        if (d < tailDistance[c]) {
          tailDistance[c] = d;
          tailTo[c] = static_cast<int>(a);
        }
      }
    }
    std::vector<bool> gone(count, false);
    std::vector<bool> used(count, false);
    for (size_t a = 0; a < count; ++a) {
      const int c = headTo[a];
      if (c < 0 || used[a] || used[static_cast<size_t>(c)] ||
          tailTo[static_cast<size_t>(c)] != static_cast<int>(a)) {
        continue;
      }
      PlacedLine& first = lines[std::min(a, static_cast<size_t>(c))];
      PlacedLine& second = lines[std::max(a, static_cast<size_t>(c))];
      std::vector<QORPoint> polygon = bridgeOutlines(first.line.polygon, second.line.polygon);
      if (polygon.empty()) continue;
      // The baseline runs from the far end of the line further along (c) to a's tail.
      std::vector<QORPoint> baseline = lines[static_cast<size_t>(c)].line.baseline;
      const std::vector<QORPoint>& rest = lines[a].line.baseline;
      baseline.insert(baseline.end(), rest.begin(), rest.end());
      first.line.polygon = std::move(polygon);
      first.line.baseline = std::move(baseline);
      first.ink += second.ink;
      gone[std::max(a, static_cast<size_t>(c))] = true;
      // Neither piece joins again in this pass: the joined line's ends and place changed.
      used[a] = used[static_cast<size_t>(c)] = true;
      joined = true;
    }
    std::vector<PlacedLine> kept;
    for (size_t k = 0; k < count; ++k) {
      if (!gone[k]) kept.push_back(std::move(lines[k]));
    }
    lines = std::move(kept);
  }
}
