#include "cc_alignment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace {

constexpr int kMaxStep = 8;             // PAWs per group, or groups per PAW, in one step
constexpr double kExtraPaw = 0.3;       // cost of each further PAW in one group
constexpr double kExtraGroup = 0.3;     // cost of each further group of one PAW
constexpr double kGapWeight = 0.5;      // cost of a gap of one character width inside a PAW
constexpr double kWidthShare = 0.5;     // share of the width mismatch; the rest is ink
constexpr double kTemperature = 0.2;    // path cost that weighs e^-1 against a free path
constexpr double kNegligible = 8;      // temperatures past the best path that weigh nothing
constexpr double kInsideFactor = 0.3;   // confidence kept by a cut inside one group
constexpr double kJunctionFactor = 0.5;  // kept by one there through at most one stroke
constexpr double kThroughInkFactor = 0.8;  // kept by a cut between groups through ink
constexpr double kBesideGapFactor = 0.3;   // kept by one whose drawn segment misses a gap
constexpr double kNarrowWordGapFloor = 0.5;  // least kept by a word end in a narrow gap
constexpr double kUsualNarrowShare = 0.1;    // share of word ends a shifted stretch makes narrow
constexpr double kNarrowShareLift = 0.75;    // floor raised per share of narrow ends beyond it
constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool isDiacritic(char16_t c) { return c >= 0x064B && c <= 0x065F; }

bool isAlef(char16_t c) { return c == 0x0627 || c == 0x0623 || c == 0x0625 || c == 0x0622; }

// endsWide tells whether the letter, written last in its PAW, ends in a wide tail or bowl.
bool endsWide(char16_t c) {
  switch (c) {
    case 0x0633: case 0x0634: case 0x0635: case 0x0636:  // seen, sheen, sad, dad
    case 0x0646: case 0x0642: case 0x064A: case 0x0649:  // noon, qaf, yeh, alef maksura
    case 0x0644: case 0x0639: case 0x063A:                // lam, ain, ghain
    case 0x062C: case 0x062D: case 0x062E:                // jeem, hah, khah
      return true;
    default:
      return false;
  }
}

// mismatch is |ln(actual / expected)| / ln 4, at most 1, from the two logarithms: 0 for a
// perfect match, 1 for a factor of four or more either way.
double mismatch(double logActual, double logExpected) {
  return std::min(1.0, std::abs(logActual - logExpected) / std::log(4.0));
}

// Step is one step of the alignment: `paws` PAWs from `firstPaw` with `groups` groups from
// `firstGroup`; one of the two counts is 1.
struct Step {
  int firstPaw;
  int paws;
  int firstGroup;
  int groups;
};

// Aligner holds what the dynamic programming reads: for every run of PAWs and every run of
// groups that a step can take, the logarithms of its width and ink (expected or measured), so
// that a step's cost is a few look-ups.
class Aligner {
 public:
  Aligner(const LineInk& line, const std::vector<double>& weights, int maxPaws, int maxGroups)
      : line_(line) {
    double total = 0;
    for (double w : weights) total += w;
    charWidth_ = std::max(1.0, bodyCoverage() / std::max(total, 1e-9));
    int64_t ink = 0;
    for (const InkGroup& g : line.groups) ink += g.ink;
    const double inkPerWeight = std::max(1.0, ink / std::max(total, 1e-9));

    // With one group every step starts at the first PAW, and with one PAW at the first group:
    // the runs from there are all that is needed.
    const int n = static_cast<int>(weights.size());
    const int m = static_cast<int>(line.groups.size());
    pawRuns_.resize(n);
    for (int i = 0; i < (m == 1 ? std::min(n, 1) : n); ++i) {
      double sum = 0;
      for (int p = i; p < std::min(n, i + maxPaws); ++p) {
        sum += weights[p];
        pawRuns_[i].push_back({std::log(sum * charWidth_), std::log(sum * inkPerWeight), 0});
      }
    }
    groupRuns_.resize(m);
    for (int j = 0; j < (n == 1 ? std::min(m, 1) : m); ++j) {
      int left = line.groups[j].bodyLeft;
      int right = line.groups[j].bodyRight;
      int64_t runInk = 0;
      double extra = 0;
      for (int g = j; g < std::min(m, j + maxGroups); ++g) {
        const InkGroup& group = line.groups[g];
        if (g > j) {
          const int gap = left - group.bodyRight - 1;
          extra += kExtraGroup + std::min(kGapWeight, kGapWeight * std::max(0, gap) / charWidth_);
        }
        left = std::min(left, group.bodyLeft);
        right = std::max(right, group.bodyRight);
        runInk += group.ink;
        groupRuns_[j].push_back({std::log(static_cast<double>(right - left + 1)),
                                 std::log(static_cast<double>(std::max<int64_t>(runInk, 1))),
                                 extra});
      }
    }
  }

  double charWidth() const { return charWidth_; }

  // cost of one step.
  double cost(const Step& s) const {
    const Run& paws = pawRuns_[s.firstPaw][s.paws - 1];
    const Run& groups = groupRuns_[s.firstGroup][s.groups - 1];
    return groups.extra + kExtraPaw * (s.paws - 1) +
           kWidthShare * mismatch(groups.logWidth, paws.logWidth) +
           (1 - kWidthShare) * mismatch(groups.logInk, paws.logInk);
  }

 private:
  // Run is one run of PAWs or groups: its width and ink as logarithms, and for groups the cost
  // of holding them as one PAW.
  struct Run {
    double logWidth;
    double logInk;
    double extra;
  };

  // bodyCoverage counts the columns covered by at least one main body.
  double bodyCoverage() const {
    std::vector<std::pair<int, int>> spans;
    for (const InkGroup& g : line_.groups) spans.emplace_back(g.bodyLeft, g.bodyRight);
    std::sort(spans.begin(), spans.end());
    int64_t covered = 0;
    int reach = std::numeric_limits<int>::min();
    for (const auto& [l, r] : spans) {
      const int from = std::max(l, reach + 1);
      if (r >= from) covered += r - from + 1;
      reach = std::max(reach, r);
    }
    return static_cast<double>(covered);
  }

  const LineInk& line_;
  double charWidth_ = 1;
  std::vector<std::vector<Run>> pawRuns_;    // [first PAW][PAWs - 1]
  std::vector<std::vector<Run>> groupRuns_;  // [first group][groups - 1]
};

// Side is the ink of one side of a cut: the groups of one step.
struct Side {
  int left;
  int right;
  double centre;  // centre of the bodies' span
};

Side sideOf(const LineInk& line, const Step& s) {
  Side side{line.width, -1, 0};
  int bodyLeft = line.width;
  int bodyRight = -1;
  for (int g = s.firstGroup; g < s.firstGroup + s.groups; ++g) {
    side.left = std::min(side.left, line.groups[g].left);
    side.right = std::max(side.right, line.groups[g].right);
    bodyLeft = std::min(bodyLeft, line.groups[g].bodyLeft);
    bodyRight = std::max(bodyRight, line.groups[g].bodyRight);
  }
  side.centre = (bodyLeft + bodyRight) / 2.0;
  return side;
}

// inkOf adds the column ink of a step's groups to `columns` (index 0 is column `from`).
void inkOf(const LineInk& line, const Step& s, int from, std::vector<int64_t>& columns) {
  for (int g = s.firstGroup; g < s.firstGroup + s.groups; ++g) {
    const InkGroup& group = line.groups[g];
    for (size_t i = 0; i < group.columns.size(); ++i) {
      const int x = group.left + static_cast<int>(i) - from;
      if (x >= 0 && x < static_cast<int>(columns.size())) columns[x] += group.columns[i];
    }
  }
}

// middleOfLongestMinimum returns the middle index (the left one of two) of the longest run of
// the least value, the first such run on a tie.
int middleOfLongestMinimum(const std::vector<int64_t>& costs) {
  if (costs.empty()) return 0;
  const int64_t least = *std::min_element(costs.begin(), costs.end());
  int bestStart = 0;
  int bestLength = 0;
  for (size_t i = 0; i < costs.size();) {
    if (costs[i] != least) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < costs.size() && costs[j] == least) ++j;
    if (static_cast<int>(j - i) > bestLength) {
      bestStart = static_cast<int>(i);
      bestLength = static_cast<int>(j - i);
    }
    i = j;
  }
  return bestStart + (bestLength - 1) / 2;
}

// cutBetween places the cut between the step on the right and the step on the left (note 1).
int cutBetween(const LineInk& line, const Step& rightStep, const Step& leftStep) {
  const Side a = sideOf(line, rightStep);
  const Side b = sideOf(line, leftStep);
  const int from = std::min(a.left, b.left);
  const int to = std::max(a.right, b.right);
  const int span = to - from + 1;
  std::vector<int64_t> inkA(span, 0);
  std::vector<int64_t> inkB(span, 0);
  inkOf(line, rightStep, from, inkA);
  inkOf(line, leftStep, from, inkB);
  int lo = static_cast<int>(std::ceil(std::min(a.centre, b.centre)));
  int hi = static_cast<int>(std::floor(std::max(a.centre, b.centre)));
  lo = std::clamp(lo, from, to);
  hi = std::clamp(hi, lo, to);

  // A's ink left of x and B's ink right of x are cut off their side; ink on x is cut.
  int64_t aLeftOf = 0;
  for (int x = from; x < lo; ++x) aLeftOf += inkA[x - from];
  int64_t bRightOf = 0;
  for (int x = lo + 1; x <= to; ++x) bRightOf += inkB[x - from];
  std::vector<int64_t> costs;
  for (int x = lo; x <= hi; ++x) {
    costs.push_back(aLeftOf + bRightOf + line.profile[x]);
    aLeftOf += inkA[x - from];
    if (x + 1 <= to) bRightOf -= inkB[x + 1 - from];
  }
  return lo + middleOfLongestMinimum(costs);
}

// cutInside places the cut between PAW `paw` and the next one inside the single group of
// `s` (note 2).
int cutInside(const LineInk& line, const Step& s, const std::vector<double>& expected, int paw,
              double charWidth) {
  const InkGroup& group = line.groups[s.firstGroup];
  double total = 0;
  double before = 0;
  for (int p = s.firstPaw; p < s.firstPaw + s.paws; ++p) {
    total += expected[p];
    if (p <= paw) before += expected[p];
  }
  const int width = group.bodyRight - group.bodyLeft + 1;
  const double at = group.bodyRight + 0.5 - width * before / total;
  const int reach = static_cast<int>(charWidth / 3);
  const int lo = std::clamp(static_cast<int>(std::lround(at)) - reach, group.bodyLeft, group.bodyRight);
  const int hi = std::clamp(static_cast<int>(std::lround(at)) + reach, lo, group.bodyRight);
  int best = lo;
  for (int x = lo + 1; x <= hi; ++x) {
    const int ink = line.profile[x];
    const int bestInk = line.profile[best];
    if (ink < bestInk || (ink == bestInk && std::abs(x - at) < std::abs(best - at))) best = x;
  }
  return best;
}


// Place is where a path puts one PAW boundary: between group `group - 1` and group `group`
// (a node of the grid), or inside group `group` (a step of several PAWs on one group).
struct Place {
  bool inside;
  int group;
};

// softMin adds two path costs as alternatives at temperature t: -t ln(e^(-a/t) + e^(-b/t)).
// A difference beyond kNegligible temperatures leaves the smaller one.
double softMin(double a, double b, double t) {
  if (a == kInfinity) return b;
  if (b == kInfinity) return a;
  const double apart = std::abs(a - b) / t;
  if (apart > kNegligible) return std::min(a, b);
  return std::min(a, b) - t * std::log1p(std::exp(-apart));
}

// placeShares returns, for PAW boundary k, the share of all complete paths, each weighted by
// e^(-cost / kTemperature), that put the boundary at `places[k]`. `reached` holds the least
// costs from the start; paths costing kNegligible temperatures more than the best one weigh
// nothing and are left out, and only nodes that the start reaches are visited, so every step
// looked up is one the aligner holds.
std::vector<double> placeShares(const Aligner& aligner,
                                const std::vector<std::vector<double>>& reached,
                                const std::vector<Place>& places, int maxPaws, int maxGroups) {
  const int n = static_cast<int>(reached.size()) - 1;
  const int m = static_cast<int>(reached[0].size()) - 1;
  const double t = kTemperature;
  const double bound = reached[n][m] + kNegligible * t;
  // rest: least cost from a node to the end, over the nodes that a counted path may pass: the
  // cost to reach them plus the least the rest can cost (each PAW or group beyond the other
  // count's adds at least kExtraPaw or kExtraGroup) stays within the bound.
  const double perExtra = std::min(kExtraPaw, kExtraGroup);
  const auto mayCount = [&](int i, int j) {
    return reached[i][j] + perExtra * std::abs((n - i) - (m - j)) <= bound;
  };
  std::vector<std::vector<double>> rest(n + 1, std::vector<double>(m + 1, kInfinity));
  rest[n][m] = 0;
  for (int i = n - 1; i >= 0; --i) {
    for (int j = m - 1; j >= 0; --j) {
      if (!mayCount(i, j)) continue;
      for (int b = 1; b <= maxGroups && j + b <= m; ++b) {
        rest[i][j] = std::min(rest[i][j], aligner.cost({i, 1, j, b}) + rest[i + 1][j + b]);
      }
      for (int a = 2; a <= maxPaws && i + a <= n; ++a) {
        rest[i][j] = std::min(rest[i][j], aligner.cost({i, a, j, 1}) + rest[i + a][j + 1]);
      }
    }
  }
  // weighs tells whether some path through a step from (i, j) to (i2, j2) of cost c counts.
  const auto weighs = [&](int i, int j, double c, int i2, int j2) {
    return reached[i][j] + c + rest[i2][j2] <= bound;
  };

  std::vector<std::vector<double>> forward(n + 1, std::vector<double>(m + 1, kInfinity));
  std::vector<std::vector<double>> backward(n + 1, std::vector<double>(m + 1, kInfinity));
  forward[0][0] = 0;
  backward[n][m] = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      if (reached[i][j] + rest[i][j] > bound) continue;
      for (int b = 1; b <= maxGroups && j + b <= m; ++b) {
        const double c = aligner.cost({i, 1, j, b});
        if (!weighs(i, j, c, i + 1, j + b)) continue;
        forward[i + 1][j + b] = softMin(forward[i + 1][j + b], forward[i][j] + c, t);
      }
      for (int a = 2; a <= maxPaws && i + a <= n; ++a) {
        const double c = aligner.cost({i, a, j, 1});
        if (!weighs(i, j, c, i + a, j + 1)) continue;
        forward[i + a][j + 1] = softMin(forward[i + a][j + 1], forward[i][j] + c, t);
      }
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    for (int j = m - 1; j >= 0; --j) {
      if (reached[i][j] + rest[i][j] > bound) continue;
      double total = kInfinity;
      for (int b = 1; b <= maxGroups && j + b <= m; ++b) {
        const double c = aligner.cost({i, 1, j, b});
        if (weighs(i, j, c, i + 1, j + b)) total = softMin(total, c + backward[i + 1][j + b], t);
      }
      for (int a = 2; a <= maxPaws && i + a <= n; ++a) {
        const double c = aligner.cost({i, a, j, 1});
        if (weighs(i, j, c, i + a, j + 1)) total = softMin(total, c + backward[i + a][j + 1], t);
      }
      backward[i][j] = total;
    }
  }
  const double all = forward[n][m];
  std::vector<double> shares;
  for (size_t k = 0; k < places.size(); ++k) {
    const int boundary = static_cast<int>(k);
    const int g = places[k].group;
    double through = kInfinity;
    if (!places[k].inside) {
      through = forward[boundary + 1][g] + backward[boundary + 1][g];
    } else {
      // Every step of several PAWs on group g that holds both PAW k and PAW k + 1.
      for (int i = std::max(0, boundary + 2 - maxPaws); i <= boundary; ++i) {
        if (forward[i][g] == kInfinity) continue;
        for (int a = boundary - i + 2; a <= maxPaws && i + a <= n; ++a) {
          through = softMin(through,
                            forward[i][g] + aligner.cost({i, a, g, 1}) + backward[i + a][g + 1], t);
        }
      }
    }
    shares.push_back(through == kInfinity ? 0.0 : std::min(1.0, std::exp(-(through - all) / t)));
  }
  return shares;
}

// blankAround returns the number of blank profile columns in the run that holds column `x`,
// 0 when `x` holds ink.
int blankAround(const LineInk& line, int x) {
  if (line.profile[x] > 0) return 0;
  int left = x;
  int right = x;
  while (left > 0 && line.profile[left - 1] == 0) --left;
  while (right + 1 < line.width && line.profile[right + 1] == 0) ++right;
  return right - left + 1;
}

// wordGapFactors returns, per cut, what the word-gap check of note 5 of alignPawsToInk keeps
// of its confidence: 1 for every cut but a word end between two groups whose blank run is
// narrower than the line's word gap.
std::vector<double> wordGapFactors(const LineInk& line, const std::vector<int>& cuts,
                                   const std::vector<Place>& places,
                                   const std::vector<int>& wordEnds) {
  std::vector<double> factors(cuts.size(), 1.0);
  std::vector<bool> endsWord(cuts.size(), false);
  for (int k : wordEnds) {
    if (k >= 0 && k < static_cast<int>(cuts.size())) endsWord[k] = true;
  }
  std::vector<int> blanks;  // blank run per cut, 0 inside a group
  std::vector<int> sorted;  // those of the cuts between groups, widest first
  size_t words = 0;
  for (size_t k = 0; k < cuts.size(); ++k) {
    blanks.push_back(places[k].inside ? 0 : blankAround(line, cuts[k]));
    if (places[k].inside) continue;
    sorted.push_back(blanks.back());
    words += endsWord[k];
  }
  if (words == 0 || words >= sorted.size()) return factors;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  const double wordGap = (sorted[words - 1] + sorted[words]) / 2.0;
  if (wordGap <= 0) return factors;
  size_t narrow = 0;
  for (size_t k = 0; k < cuts.size(); ++k) {
    narrow += !places[k].inside && endsWord[k] && blanks[k] < wordGap;
  }
  // Narrow word ends beyond those a shifted stretch explains (one at least) are how this
  // line's writing spaces its words: each such share of them lifts the floor.
  const double usual = std::max(1.0, kUsualNarrowShare * static_cast<double>(words));
  const double beyond =
      std::max(0.0, static_cast<double>(narrow) - usual) / static_cast<double>(words);
  const double floor = std::min(1.0, kNarrowWordGapFloor + kNarrowShareLift * beyond);
  for (size_t k = 0; k < cuts.size(); ++k) {
    if (places[k].inside || !endsWord[k]) continue;
    factors[k] = std::clamp(blanks[k] / wordGap, floor, 1.0);
  }
  return factors;
}

// missesGapBeside tells whether a cut between groups at column `cut`, drawn across its sloped
// line, crosses ink while the segment of a column within half a stroke of it (at least one
// column) crosses none, where the column profile and the drawn segments disagree: the cut's own
// column is blank, or that clear column's is not (note 6 of alignPawsToInk).
bool missesGapBeside(const LineInk& line, int cut, const InkAcross& across) {
  if (!across(cut)) return false;
  const int reach = std::max(1, line.stroke / 2);
  for (int x = std::max(0, cut - reach); x <= std::min(line.width - 1, cut + reach); ++x) {
    if (x == cut || (line.profile[cut] > 0 && line.profile[x] == 0)) continue;
    if (!across(x)) return true;
  }
  return false;
}

// cutConfidence is the confidence of a cut at column `cut` placed at `place` with path share
// `share` (notes 4 and 6 of alignPawsToInk).
double cutConfidence(const LineInk& line, int cut, const Place& place, double share,
                     const InkAcross& across) {
  if (place.inside) {
    return share * (line.profile[cut] <= line.stroke ? kJunctionFactor : kInsideFactor);
  }
  if (across && missesGapBeside(line, cut, across)) return share * kBesideGapFactor;
  return line.profile[cut] > 0 ? share * kThroughInkFactor : share;
}

}  // namespace

CcAlignment alignPawsToInk(const LineInk& line, const std::vector<double>& weights,
                           const std::vector<int>& wordEnds, const InkAcross& across) {
  CcAlignment result;
  const int n = static_cast<int>(weights.size());
  const int m = static_cast<int>(line.groups.size());
  if (n == 0 || m == 0) return result;
  const int maxGroups = n == 1 ? m : kMaxStep;
  const int maxPaws = m == 1 ? n : kMaxStep;
  const Aligner aligner(line, weights, maxPaws, maxGroups);

  // best[i][j]: least cost of aligning the first i PAWs with the first j groups.
  std::vector<std::vector<double>> best(n + 1, std::vector<double>(m + 1, kInfinity));
  std::vector<std::vector<Step>> last(n + 1, std::vector<Step>(m + 1, Step{0, 0, 0, 0}));
  best[0][0] = 0;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= m; ++j) {
      if (best[i][j] == kInfinity || i == n || j == m) continue;
      const double base = best[i][j];
      const auto relax = [&](const Step& s) {
        const double c = base + aligner.cost(s);
        double& target = best[i + s.paws][j + s.groups];
        if (c < target) {
          target = c;
          last[i + s.paws][j + s.groups] = s;
        }
      };
      for (int b = 1; b <= maxGroups && j + b <= m; ++b) relax({i, 1, j, b});
      for (int a = 2; a <= maxPaws && i + a <= n; ++a) relax({i, a, j, 1});
    }
  }
  if (best[n][m] == kInfinity) return result;

  std::vector<Step> steps;
  for (int i = n, j = m; i > 0 || j > 0;) {
    const Step s = last[i][j];
    steps.push_back(s);
    i -= s.paws;
    j -= s.groups;
  }
  std::reverse(steps.begin(), steps.end());

  std::vector<double> expected;
  for (double w : weights) expected.push_back(w * aligner.charWidth());
  std::vector<Place> places;  // where the alignment puts each PAW boundary, in reading order
  for (size_t k = 0; k < steps.size(); ++k) {
    const Step& s = steps[k];
    for (int p = s.firstPaw; p + 1 < s.firstPaw + s.paws; ++p) {
      result.cuts.push_back(cutInside(line, s, expected, p, aligner.charWidth()));
      places.push_back({true, s.firstGroup});
    }
    if (k + 1 < steps.size()) {
      result.cuts.push_back(cutBetween(line, s, steps[k + 1]));
      places.push_back({false, s.firstGroup + s.groups});
    }
  }
  const std::vector<double> shares = placeShares(aligner, best, places, maxPaws, maxGroups);
  const std::vector<double> wordGap = wordGapFactors(line, result.cuts, places, wordEnds);
  for (size_t k = 0; k < result.cuts.size(); ++k) {
    result.cutScores.push_back(cutConfidence(line, result.cuts[k], places[k], shares[k], across) *
                               wordGap[k]);
  }
  result.aligned = true;
  result.score = result.cutScores.empty()
                     ? std::clamp(1.0 - best[n][m] / n, 0.0, 1.0)
                     : *std::min_element(result.cutScores.begin(), result.cutScores.end());
  return result;
}

double pawWidthWeight(std::u16string_view paw) {
  int lastLetter = -1;
  for (size_t i = 0; i < paw.size(); ++i) {
    if (!isDiacritic(paw[i])) lastLetter = static_cast<int>(i);
  }
  double weight = 0;
  for (size_t i = 0; i < paw.size(); ++i) {
    const char16_t c = paw[i];
    if (isDiacritic(c)) continue;
    if (isAlef(c)) {
      weight += 0.4;
    } else if (static_cast<int>(i) == lastLetter && endsWide(c)) {
      weight += 1.5;
    } else {
      weight += 1.0;
    }
  }
  return std::max(weight, 0.4);
}
