/*
 * Finds the direction a group's ink runs in by trying angles against a projection score, and holds
 * the two threshold tests around segmenting again: one on the found lines alone, one comparing
 * them with the new lines.
 */
#include "pagetools/lines/line_repair.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pagetools/lines/page_ink.h"
#include "pagetools/lines/side_notes.h"

namespace {

constexpr double kRefineDegrees = 5.0;
constexpr double kRefineStep = 0.5;
constexpr double kHighPassPitch = 0.5;
constexpr double kTurnScore = 1.1;
constexpr double kRepairShare = 0.2;
constexpr double kRepairedThickShare = 0.5;
constexpr size_t kMostMoreLines = 2;


// A line turned by half a turn has the same direction, so adding or taking pi changes nothing but
// the range.
double wrapAngle(double a) {
  while (a < -std::numbers::pi / 2) a += std::numbers::pi;
  while (a >= std::numbers::pi / 2) a -= std::numbers::pi;
  return a;
}

}  // namespace

double groupAngle(const PageInk& ink, const std::vector<int>& members, double angle,
                  double pitch, double cell) {
  std::vector<float> points;
  const int step = std::max(1, static_cast<int>(cell));
  for (int index : members) {
    forEachGridPixel(ink, index, step, [&](int x, int y) {
      points.insert(points.end(), {static_cast<float>(x), static_cast<float>(y), 1.0f});
    });
  }
  // Three floats per point, so 6 means two points.
  if (points.size() < 6) return angle;
  const double bin = step;
  const double highPass = kHighPassPitch * pitch / bin;
  auto score = [&](double a) { return projectionScore(points, a, bin, highPass); };
  double best = angle;
  double bestScore = score(angle);
  const double own = bestScore;
  auto consider = [&](double a) {
    const double s = score(a);
    if (s > bestScore) {
      bestScore = s;
      best = a;
    }
  };
  for (int k = 0; k < kTileDirections; ++k) consider(tileAngle(k));
  // The centre is fixed here because consider() moves `best` during the sweep.
  const double coarse = best;
  for (double d = -kRefineDegrees; d <= kRefineDegrees + 1e-9; d += kRefineStep) {
    consider(coarse + radians(d));
  }
  // The sweep can pass a right angle: 93 degrees comes back as -87.
  return bestScore > kTurnScore * own ? wrapAngle(best) : angle;
}

bool needsRepair(const RepairFigures& f) { return f.thick > kRepairShare * f.ink; }

bool takesRepair(const RepairFigures& f) {
  // Two found lines give way to three or four.
  return f.repairedLines > f.lines && f.repairedLines <= f.lines + kMostMoreLines &&
         f.repairedThick < kRepairedThickShare * f.thick;
}
