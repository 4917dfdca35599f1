/*
 * Cuts a long block into sections where its direction drifts, and later joins lines that such cuts
 * broke apart. Cutting works on the members' extents along the block: they are counted in bins,
 * the cuts settle where few members cross, and the sections are returned if their refined angles
 * differ enough. Joining works on finished lines, which carry only a block index, so `origin`
 * tells which blocks came from the same one. It repeats in passes, since a line spanning three
 * sections needs more than one join.
 */
#include "pagetools/lines/block_sections.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pagetools/lines/page_ink.h"

namespace {

constexpr double kSectionPitches = 4.5;
constexpr double kSpreadDegrees = 2.0;
constexpr double kCoverBinChars = 0.5;
// Below half a section, so the ranges of neighbouring cuts stay apart and the cuts come out in
// ascending order, which the binary search in blockSections needs.
constexpr double kCutReach = 0.25;
constexpr double kAcrossPitches = 0.4;
constexpr double kPi = 3.14159265358979323846;

// Span is a member's extent along the block's direction.
struct Span {
  double low = std::numeric_limits<double>::max();
  // lowest() rather than min(), which for a double is the smallest positive value and would hide
  // negative coordinates.
  double high = std::numeric_limits<double>::lowest();
};

// spanAlong gives the extent of component `c`'s box along the direction (cosA, sinA).
Span spanAlong(const InkComponent& c, double cosA, double sinA) {
  Span s;
  forEachCorner(c, [&](double x, double y) {
    s.low = std::min(s.low, x * cosA + y * sinA);
    s.high = std::max(s.high, x * cosA + y * sinA);
  });
  return s;
}

// sectionCuts gives the `sections` - 1 cuts along the block (from `minU`) of members `spans`,
// each moved from its place of equal sections to the bin (kCoverBinChars charSize) within
// kCutReach of a section that the fewest members reach over, the nearest of those.
std::vector<double> sectionCuts(const std::vector<Span>& spans, double minU, double maxU,
                                int sections, double bin) {
  const double length = (maxU - minU) / sections;
  const size_t bins = static_cast<size_t>((maxU - minU) / bin) + 1;
  // A difference array: a span adds 1 at its first bin and takes 1 off just after its last, and
  // the running sum then gives the members over each bin. A span over bins 2 to 4 writes +1 at 2
  // and -1 at 5. The extra slot takes the -1 of spans that reach the last bin.
  std::vector<int> cover(bins + 1, 0);
  for (const Span& s : spans) {
    ++cover[std::min(bins, static_cast<size_t>((s.low - minU) / bin))];
    --cover[std::min(bins, static_cast<size_t>((s.high - minU) / bin) + 1)];
  }
  for (size_t b = 1; b <= bins; ++b) cover[b] += cover[b - 1];
  std::vector<double> cuts;
  for (int k = 1; k < sections; ++k) {
    const double nominal = k * length;
    const long first = std::max(0L, std::lround((nominal - kCutReach * length) / bin));
    const long last = std::min(static_cast<long>(bins) - 1,
                               std::lround((nominal + kCutReach * length) / bin));
    // Stays at the equal-section place if the range holds no bin; otherwise the first bin tried
    // replaces it.
    double best = nominal;
    int fewest = std::numeric_limits<int>::max();
    for (long b = first; b <= last; ++b) {
      const int n = cover[static_cast<size_t>(b)];
      // The middle of the bin, measured from minU like the nominal place.
      const double at = (b + 0.5) * bin;
      if (n < fewest || (n == fewest && std::abs(at - nominal) < std::abs(best - nominal))) {
        fewest = n;
        best = at;
      }
    }
    cuts.push_back(best);
  }
  return cuts;
}

}  // namespace

std::vector<TextBlock> blockSections(const PageInk& ink, double pitch, const TextBlock& block) {
  if (pitch <= 0.0 || block.members.empty()) return {};
  const double sectionLength = kSectionPitches * pitch;
  const double cosA = std::cos(block.angle);
  const double sinA = std::sin(block.angle);
  std::vector<Span> spans;
  double minU = std::numeric_limits<double>::max();
  double maxU = std::numeric_limits<double>::lowest();
  for (int index : block.members) {
    spans.push_back(spanAlong(ink.components[static_cast<size_t>(index)], cosA, sinA));
    minU = std::min(minU, spans.back().low);
    maxU = std::max(maxU, spans.back().high);
  }
  // Past two section lengths the rounding below gives at least 2 sections. With pitch 40 a section
  // is 180 pixels, so a block of 700 gives 3.9, rounded to 4 sections of 175.
  if (maxU - minU <= 2 * sectionLength) return {};
  const int sections = static_cast<int>(std::lround((maxU - minU) / sectionLength));
  const std::vector<double> cuts =
      sectionCuts(spans, minU, maxU, sections, std::max(1.0, kCoverBinChars * ink.charSize));
  std::vector<TextBlock> parts(static_cast<size_t>(sections));
  for (size_t m = 0; m < block.members.size(); ++m) {
    const int index = block.members[m];
    // Measured from minU, as the cuts are. A centre exactly on a cut goes to the section after it.
    const double centre = (spans[m].low + spans[m].high) / 2 - minU;
    const size_t s =
        static_cast<size_t>(std::upper_bound(cuts.begin(), cuts.end(), centre) - cuts.begin());
    parts[s].members.push_back(index);
    parts[s].ink += ink.components[static_cast<size_t>(index)].ink;
  }
  // Empty sections go before the angles are refined, as they have no ink to take a direction from.
  parts.erase(std::remove_if(parts.begin(), parts.end(),
                             [](const TextBlock& p) { return p.members.empty(); }),
              parts.end());
  const double around = block.angle;
  double low = std::numeric_limits<double>::max();
  double high = std::numeric_limits<double>::lowest();
  for (TextBlock& part : parts) {
    part.angle = refinedBlockAngle(ink, part.members, around);
    // Refined within 6 degrees of the block's angle: unwrapped about it.
    double a = part.angle;
    // Directions half a turn apart are the same. For a block at 89 degrees, a part at -89 counts
    // as 91, so the two differ by 2 degrees and not 178. Only the comparison uses this value;
    // part.angle stays as refined.
    if (a - around > kPi / 2) a -= kPi;
    if (around - a > kPi / 2) a += kPi;
    low = std::min(low, a);
    high = std::max(high, a);
  }
  // A single remaining part has no spread, so it also ends here.
  if ((high - low) * 180.0 / kPi <= kSpreadDegrees) return {};
  return parts;
}

void joinSectionPieces(std::vector<PlacedLine>& lines, const std::vector<int>& origin) {
  // A block past the end of `origin` gets a negative value of its own: block 7 with 5 origins
  // gives -8, which no other block past the end shares.
  const auto originOf = [&](const PlacedLine& l) {
    return l.block >= 0 && static_cast<size_t>(l.block) < origin.size()
               ? origin[static_cast<size_t>(l.block)]
               : -1 - l.block;
  };
  // Each pass that joins removes at least one line, so the loop ends.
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
        // The offset from a's head to c's tail, turned into a's direction. Both limits take
        // absolute values, so ends that overlap a little pass as well as ends with a gap: at pitch
        // 40, up to 40 pixels either way along and 16 across.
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
      const int ci = headTo[a];
      if (ci < 0) continue;
      const size_t c = static_cast<size_t>(ci);
      // The choice must be mutual; otherwise two heads could claim the same tail.
      if (used[a] || used[c] || tailTo[c] != static_cast<int>(a)) continue;
      PlacedLine& first = lines[std::min(a, c)];
      PlacedLine& second = lines[std::max(a, c)];
      std::vector<QORPoint> polygon = bridgeOutlines(first.line.polygon, second.line.polygon);
      // Nothing has been changed yet, so a failed bridge leaves both lines whole.
      if (polygon.empty()) continue;
      // The baseline runs from the far end of the line further along (c) to a's tail.
      std::vector<QORPoint> baseline = lines[c].line.baseline;
      baseline.insert(baseline.end(), lines[a].line.baseline.begin(),
                      lines[a].line.baseline.end());
      // Written only after the new baseline is built, because `first` may be either a or c and is
      // one of its sources.
      first.line.polygon = std::move(polygon);
      first.line.baseline = std::move(baseline);
      first.ink += second.ink;
      gone[std::max(a, c)] = true;
      // Neither piece joins again in this pass: the joined line's ends and place changed.
      used[a] = used[c] = true;
      joined = true;
    }
    std::vector<PlacedLine> kept;
    // Keeps the order of the remaining lines but shifts their indices, so the next pass builds its
    // tables afresh.
    for (size_t k = 0; k < count; ++k) {
      if (!gone[k]) kept.push_back(std::move(lines[k]));
    }
    lines = std::move(kept);
  }
}
