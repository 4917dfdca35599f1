#include "pagetools/lines/word_axes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>

#include "pagetools/lines/page_ink.h"
#include "pagetools/lines/side_notes.h"

namespace {

constexpr double kCrossingDegrees = 45.0;
constexpr double kAgreement = 0.25;
constexpr int kFewestBodies = 3;
constexpr double kJoinDegrees = 15.0;
constexpr double kCellsPerChar = 8.0;
constexpr double kHighPassPitch = 0.5;

// Axes is the sum of a block's bodies' long axes as doubled angles from the page's x axis,
// weighted (note 1 of joinCrossingBlocks), with their plain ink and their count.
struct Axes {
  std::complex<double> sum;
  double ink = 0.0;
  int bodies = 0;
};

// bodyAxes sums the axes of the bodies among `members`.
Axes bodyAxes(const PageInk& ink, const std::vector<int>& members) {
  Axes axes;
  for (int index : members) {
    const InkComponent& c = ink.components[static_cast<size_t>(index)];
    if (std::max(c.right - c.left, c.bottom - c.top) + 1 < ink.charSize) continue;
    // The moments from the runs: the sums of x and x^2 over a run in closed form.
    double n = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int32_t i = c.firstRun; i < c.firstRun + c.runCount; ++i) {
      const InkRun& run = ink.runs[static_cast<size_t>(i)];
      const double a = run.start;
      const double b = run.end - 1.0;
      const double count = b - a + 1.0;
      const double y = run.row;
      const double sumX = count * (a + b) / 2;
      n += count;
      sx += sumX;
      sy += count * y;
      sxx += (b * (b + 1) * (2 * b + 1) - (a - 1) * a * (2 * a - 1)) / 6;
      syy += count * y * y;
      sxy += sumX * y;
    }
    const double cxx = sxx / n - (sx / n) * (sx / n);
    const double cyy = syy / n - (sy / n) * (sy / n);
    const double cxy = sxy / n - (sx / n) * (sy / n);
    if (cxx + cyy <= 0.0) continue;
    // (cxx - cyy, 2 cxy) has the doubled angle of the long axis and length l1 - l2.
    axes.sum += n / (cxx + cyy) * std::complex<double>(cxx - cyy, 2 * cxy);
    axes.ink += n;
    ++axes.bodies;
  }
  return axes;
}

// turnOf gives the turn (radians, within a quarter turn) from `angle` to the mean axis of
// the doubled angles summed in `sum`.
double turnOf(std::complex<double> sum, double angle) {
  return std::arg(sum * std::polar(1.0, -2 * angle)) / 2;
}

double wrapAngle(double a) {
  while (a < -std::numbers::pi / 2) a += std::numbers::pi;
  while (a >= std::numbers::pi / 2) a -= std::numbers::pi;
  return a;
}

// boxGap gives the larger of the gaps along x and along y between the boxes holding the
// members of `a` and of `b`, 0 where the boxes overlap.
double boxGap(const PageInk& ink, const TextBlock& a, const TextBlock& b) {
  auto box = [&](const TextBlock& t) {
    std::array<int, 4> r = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                            std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    for (int index : t.members) {
      const InkComponent& c = ink.components[static_cast<size_t>(index)];
      r = {std::min(r[0], c.left), std::min(r[1], c.top), std::max(r[2], c.right),
           std::max(r[3], c.bottom)};
    }
    return r;
  };
  const std::array<int, 4> p = box(a);
  const std::array<int, 4> q = box(b);
  return std::max({0, p[0] - q[2], q[0] - p[2], p[1] - q[3], q[1] - p[3]});
}

}  // namespace

double pageSlant(const PageInk& ink, const std::vector<TextBlock>& blocks) {
  std::complex<double> turns;
  for (const TextBlock& block : blocks) {
    turns += bodyAxes(ink, block.members).sum * std::polar(1.0, -2 * block.angle);
  }
  return std::abs(turns) > 0.0 ? std::arg(turns) / 2 : 0.0;
}

std::optional<double> crossingWordsAngle(const PageInk& ink, const std::vector<int>& members,
                                         double angle, double slant) {
  const Axes a = bodyAxes(ink, members);
  if (a.bodies < kFewestBodies || std::abs(a.sum) < kAgreement * a.ink) return std::nullopt;
  const double turn = turnOf(a.sum, angle + slant);
  if (std::abs(turn) <= radians(kCrossingDegrees)) return std::nullopt;
  return wrapAngle(angle + turn);
}

std::vector<int> joinCrossingBlocks(const PageInk& ink, double pitch,
                                    std::vector<TextBlock>& blocks) {
  if (blocks.size() < 2) return {};
  const double slant = pageSlant(ink, blocks);
  std::vector<std::optional<double>> along(blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    along[i] = crossingWordsAngle(ink, blocks[i].members, blocks[i].angle, slant);
  }
  std::vector<int> into(blocks.size(), -1);
  const int step = std::max(1, static_cast<int>(std::round(ink.charSize / kCellsPerChar)));
  const double highPass = kHighPassPitch * pitch / step;
  bool joined = false;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (!along[i]) continue;
    std::vector<float> points;
    for (int index : blocks[i].members) {
      forEachGridPixel(ink, index, step, [&](int x, int y) {
        points.insert(points.end(), {static_cast<float>(x), static_cast<float>(y), 1.0f});
      });
    }
    const double words = refinedBlockAngle(ink, blocks[i].members, *along[i]);
    if (projectionScore(points, words, step, highPass) <=
        projectionScore(points, blocks[i].angle, step, highPass)) {
      continue;
    }
    double nearest = pitch;
    for (size_t j = 0; j < blocks.size(); ++j) {
      if (j == i || along[j]) continue;
      if (std::abs(wrapAngle(blocks[j].angle - words)) > radians(kJoinDegrees)) continue;
      const double gap = boxGap(ink, blocks[i], blocks[j]);
      if (gap <= nearest) {
        nearest = gap;
        into[i] = static_cast<int>(j);
      }
    }
    joined = joined || into[i] >= 0;
  }
  if (!joined) return {};
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (into[i] < 0) continue;
    TextBlock& to = blocks[static_cast<size_t>(into[i])];
    to.members.insert(to.members.end(), blocks[i].members.begin(), blocks[i].members.end());
    to.ink += blocks[i].ink;
  }
  std::vector<TextBlock> left;
  std::vector<int> from;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (into[i] >= 0) continue;
    const bool grew = std::find(into.begin(), into.end(), static_cast<int>(i)) != into.end();
    from.push_back(grew ? -1 : static_cast<int>(i));
    left.push_back(std::move(blocks[i]));
  }
  blocks = std::move(left);
  return from;
}
