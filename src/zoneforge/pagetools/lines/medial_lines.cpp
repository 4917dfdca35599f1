/*
 * Traces the rows of writing across a block raster. The pitch is estimated from the
 * autocorrelation of row profiles taken slice by slice, and findMedialLines receives it as an
 * argument and scales its smoothing and row distances by it. There the peaks of short steps grow
 * into chains from left to right, broken chains are joined, and each chain is spread to one row
 * per column; followNeighbours then carries the ends on, before the lines are sorted. Rows and
 * their columns are kept in parallel vectors, so a step that moves or extends one must do the same
 * to the other.
 */
#include "pagetools/lines/medial_lines.h"

#include <algorithm>
#include <cmath>

#include "pagetools/lines/block_raster.h"
#include "pagetools/lines/medial_ends.h"

namespace {

constexpr int kMaxSlices = 8;
// Used twice: as the slice length in sliceBounds and as the gap over which findMedialLines widens
// its matching window, so a change moves both.
constexpr double kSliceCharSizes = 6.0;
constexpr double kStepChars = 2.0;
constexpr int kProfileSteps = 1;
constexpr double kStepPitch = 0.3;
constexpr double kMatchPitch = 0.6;
constexpr double kPredictPitch = 1.2;
constexpr double kNeighbourPitch = 1.5;
constexpr double kEndRunChars = 1.0;
constexpr double kQuietShare = 0.5;
constexpr double kLongestPitchChars = 12.0;
constexpr double kHarmonicShare = 0.5;
constexpr double kHarmonicSlack = 0.1;

std::vector<double> sliceProfile(const BlockRaster& raster, int first, int last) {
  std::vector<double> profile(static_cast<size_t>(raster.rows), 0.0);
  for (int r = 0; r < raster.rows; ++r) {
    double sum = 0.0;
    for (int c = first; c < last; ++c) sum += raster.at(c, r);
    profile[r] = sum;
  }
  return profile;
}

// A line in the making: the peak's row at each step's centre column. A chain is never empty and
// its columns strictly increase, which the interpolation between them and the calls of front() and
// back() rely on.
struct Chain {
  std::vector<int> columns;
  std::vector<float> rows;
};

}  // namespace

// The weights are not brought to a sum of 1 (for sigma 2 they reach 6 rows either way and total
// about 5), so results compare only with others of the same sigma. Rows past the ends count as
// blank, and sigma must be above 0.
std::vector<float> smoothProfile(const std::vector<double>& profile, double sigma) {
  const int reach = std::max(1, static_cast<int>(3 * sigma));
  std::vector<double> kernel(static_cast<size_t>(2 * reach + 1));
  for (int k = -reach; k <= reach; ++k) kernel[k + reach] = std::exp(-0.5 * k * k / (sigma * sigma));
  const int n = static_cast<int>(profile.size());
  std::vector<float> out(profile.size(), 0.0f);
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int k = -reach; k <= reach; ++k) {
      if (i + k >= 0 && i + k < n) sum += profile[i + k] * kernel[k + reach];
    }
    out[i] = static_cast<float>(sum);
  }
  return out;
}

std::vector<double> pitchCorrelation(const BlockRaster& raster, int slices, double charCells) {
  const int minLag = std::max(2, static_cast<int>(charCells));
  const int maxLag = std::min(raster.rows - 1, static_cast<int>(kLongestPitchChars * charCells));
  std::vector<double> correlation(static_cast<size_t>(std::max(0, maxLag) + 1), 0.0);
  for (int s = 0; s < slices; ++s) {
    // The same integer division as in sliceBounds, so neighbouring slices share a bound and each
    // column is counted once.
    std::vector<double> p = sliceProfile(raster, raster.columns * s / slices,
                                         raster.columns * (s + 1) / slices);
    double mean = 0.0;
    for (double v : p) mean += v;
    mean /= std::max<size_t>(1, p.size());
    // Without this every product of ink sums would be zero or more, and blank rows falling on
    // inked ones would not count against a lag.
    for (double& v : p) v -= mean;
    for (int lag = minLag; lag <= maxLag; ++lag) {
      // The sum is not divided by its number of products, so a longer lag, with fewer row pairs,
      // weighs less.
      for (int r = 0; r + lag < raster.rows; ++r) correlation[lag] += p[r] * p[r + lag];
    }
  }
  return correlation;
}

double estimatePitch(const BlockRaster& raster, int slices, double charCells) {
  // These limits must match those of pitchCorrelation, which leaves the lags below minLag at 0.
  const int minLag = std::max(2, static_cast<int>(charCells));
  const int maxLag = std::min(raster.rows - 1, static_cast<int>(kLongestPitchChars * charCells));
  const std::vector<double> correlation = pitchCorrelation(raster, slices, charCells);
  std::vector<int> peaks;
  int best = -1;
  // Both end lags are left out, since a peak needs a computed neighbour on either side; a
  // correlation still climbing at the limit is no peak.
  for (int lag = minLag + 1; lag < maxLag; ++lag) {
    const bool peak = correlation[lag] > 0 && correlation[lag] >= correlation[lag - 1] &&
                      correlation[lag] >= correlation[lag + 1];
    if (!peak) continue;
    peaks.push_back(lag);
    if (best < 0 || correlation[lag] > correlation[best]) best = lag;
  }
  if (best < 0) return 2.5 * charCells;
  // A lag of two or more pitches correlates nearly as well as the pitch itself where the lines
  // slope each their own way: the pitch is the smallest peak that divides the best one.
  const int largest = best;
  for (int lag : peaks) {
    // The peaks stand in rising order, so the first that fits is the smallest. With the largest at
    // 60, a peak at 29 gives 2.07 and is taken as the pitch, while one at 40 gives 1.5 and is not.
    // A peak at 57 gives 1.05, near a whole number, and is kept out only by the test for at least
    // 2.
    if (lag >= largest || correlation[lag] < kHarmonicShare * correlation[largest]) continue;
    const double times = static_cast<double>(largest) / lag;
    if (std::lround(times) >= 2 && std::abs(times - std::lround(times)) <= kHarmonicSlack) {
      best = lag;
      break;
    }
  }
  return static_cast<double>(best);
}

std::vector<int> sliceBounds(int columns, double charCells) {
  // 200 columns with charCells 10 give 3.33, so 3 slices with the bounds 0, 66, 133 and 200; a
  // block narrower than one slice still gets one.
  const int slices = std::clamp(
      static_cast<int>(std::lround(columns / (kSliceCharSizes * charCells))), 1, kMaxSlices);
  std::vector<int> bounds;
  for (int s = 0; s <= slices; ++s) bounds.push_back(columns * s / slices);
  return bounds;
}

double blockPitch(const BlockRaster& raster, double charCells) {
  return estimatePitch(raster, static_cast<int>(sliceBounds(raster.columns, charCells).size()) - 1,
                       charCells);
}

MedialLines findMedialLines(const BlockRaster& raster, double charCells, double pitch) {
  MedialLines result;
  result.pitch = pitch;
  const int reach = std::max(1, static_cast<int>(pitch / 2));
  const int width = std::max(1, static_cast<int>(std::lround(kStepChars * charCells)));
  // Rounded up, so the last step may be narrower: 45 columns in steps of 20 make 3 steps, the last
  // of 5 columns.
  const int steps = (raster.columns + width - 1) / width;
  // Ink per step and row in one pass; each step's profile sums its neighbours' as well.
  std::vector<double> sums(static_cast<size_t>(steps) * raster.rows, 0.0);
  for (int r = 0; r < raster.rows; ++r) {
    const uint16_t* row = &raster.ink[static_cast<size_t>(r) * raster.columns];
    for (int s = 0; s < steps; ++s) {
      double sum = 0.0;
      for (int c = s * width; c < std::min(raster.columns, (s + 1) * width); ++c) sum += row[c];
      sums[static_cast<size_t>(s) * raster.rows + r] = sum;
    }
  }

  std::vector<std::vector<float>> profiles;
  float highest = 0.0f;
  for (int s = 0; s < steps; ++s) {
    std::vector<double> run(static_cast<size_t>(raster.rows), 0.0);
    const int last = std::min(steps - 1, s + kProfileSteps);
    for (int q = std::max(0, s - kProfileSteps); q <= last; ++q) {
      for (int r = 0; r < raster.rows; ++r) run[r] += sums[static_cast<size_t>(q) * raster.rows + r];
    }
    profiles.push_back(smoothProfile(run, pitch / 5));
    // The block's largest value has to be known before any peak is judged, which is why the
    // profiles are all built before the tracing loop. The raster needs at least one row, or there
    // is no element to read here.
    highest = std::max(highest, *std::max_element(profiles.back().begin(), profiles.back().end()));
  }
  std::vector<Chain> chains;
  for (int s = 0; s < steps; ++s) {
    const int centre = std::min(raster.columns - 1, s * width + width / 2);
    const std::vector<float>& profile = profiles[static_cast<size_t>(s)];
    float top = *std::max_element(profile.begin(), profile.end());
    // A blank step adds nothing to any chain; the gap to each chain's last column grows and widens
    // its window at the next step with ink.
    if (top <= 0) continue;
    // A step holding only a mark (a line's last letters cut short by the raster's edge) starts
    // no line of its own.
    top = std::max(top, static_cast<float>(kQuietShare * highest));
    std::vector<int> peaks;
    for (int r = 0; r < raster.rows; ++r) {
      // With a block maximum of 1000 and a step maximum of 200, top is 500 and rows under 50 are
      // passed over.
      if (profile[r] < top / 10) continue;
      bool largest = true;
      for (int k = std::max(0, r - reach); k <= std::min(raster.rows - 1, r + reach) && largest; ++k) {
        // An equal value in an earlier row rules r out, one in a later row does not, so a flat top
        // yields one peak, at its first row.
        largest = profile[k] < profile[r] || (profile[k] == profile[r] && k >= r);
      }
      if (largest) peaks.push_back(r);
    }
    // Pairs of (line, peak) nearest first, each line's last row moved by `shift`.
    struct Pair {
      double distance;
      size_t chain;
      size_t peak;
    };
    // It only reads the chains and returns each one's peak or -1, so it can run twice on the same
    // state.
    auto match = [&](const std::vector<double>& shift) {
      std::vector<Pair> pairs;
      for (size_t c = 0; c < chains.size(); ++c) {
        const Chain& chain = chains[c];
        // A line moves little from one step to the next; across a gap of a slice it may have
        // turned by as much as slices' peaks are matched over.
        const double gap = (centre - chain.columns.back()) / (kSliceCharSizes * charCells);
        // With pitch 20 and charCells 10, a gap of 20 columns allows 6 cells, one of 40 allows 8,
        // and one of 60 or more allows 12.
        const double within = std::max(kStepPitch, kMatchPitch * std::min(1.0, gap)) * pitch;
        for (size_t p = 0; p < peaks.size(); ++p) {
          const double d = std::abs(chain.rows.back() + shift[c] - peaks[p]);
          if (d <= within) pairs.push_back({d, c, p});
        }
      }
      std::sort(pairs.begin(), pairs.end(),
                [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
      std::vector<int> peakOf(chains.size(), -1);
      std::vector<bool> peakTaken(peaks.size(), false);
      for (const Pair& pair : pairs) {
        // Pairs come nearest first, so a chain or peak already taken was taken at a distance no
        // greater than this one.
        if (peakOf[pair.chain] >= 0 || peakTaken[pair.peak]) continue;
        peakOf[pair.chain] = static_cast<int>(pair.peak);
        peakTaken[pair.peak] = true;
      }
      return peakOf;
    };
    std::vector<double> shift(chains.size(), 0.0);
    std::vector<int> peakOf = match(shift);
    {
      // Rows of a block fan smoothly: matched again, each line is expected to move as its
      // neighbours within kPredictPitch moved (those matched one step before as well).
      std::vector<double> moved(chains.size(), 0.0);
      std::vector<bool> has(chains.size(), false);
      for (size_t c = 0; c < chains.size(); ++c) {
        // Only a chain that took a peak at the step before shows the move of one step; after a
        // longer gap its move would cover several.
        if (peakOf[c] < 0 || centre - chains[c].columns.back() > width) continue;
        moved[c] = peaks[static_cast<size_t>(peakOf[c])] - chains[c].rows.back();
        has[c] = true;
      }
      bool any = false;
      for (size_t c = 0; c < chains.size(); ++c) {
        double sum = 0.0;
        int n = 0;
        for (size_t o = 0; o < chains.size(); ++o) {
          // A line's own move is left out, so that a wrong first match cannot confirm itself.
          // Neighbours that moved by 3 and 5 give a shift of 4, and a line last at row 100 is then
          // sought around 104.
          if (o == c || !has[o] ||
              std::abs(chains[o].rows.back() - chains[c].rows.back()) > kPredictPitch * pitch) {
            continue;
          }
          sum += moved[o];
          ++n;
        }
        if (n > 0) {
          shift[c] = sum / n;
          any = true;
        }
      }
      // The second matching replaces the first as a whole, so a line may change its peak or lose
      // it.
      if (any) peakOf = match(shift);
    }
    std::vector<bool> peakTaken(peaks.size(), false);
    // Chains grow only now, since both matchings must measure from the same last rows; new chains
    // are appended after this loop, while peakOf still has an entry for each chain.
    for (size_t c = 0; c < chains.size(); ++c) {
      if (peakOf[c] < 0) continue;
      peakTaken[static_cast<size_t>(peakOf[c])] = true;
      chains[c].columns.push_back(centre);
      chains[c].rows.push_back(static_cast<float>(peaks[static_cast<size_t>(peakOf[c])]));
    }
    for (size_t p = 0; p < peaks.size(); ++p) {
      if (!peakTaken[p]) chains.push_back({{centre}, {static_cast<float>(peaks[p])}});
    }
  }

  // A line whose peaks were lost for a slice continues as another chain: join chains that
  // follow each other with their ends within kMatchPitch.
  for (bool joined = true; joined;) {
    joined = false;
    // Each join erases a chain and shifts the indices behind it, so the search starts again from
    // the first; with one chain fewer every time, it comes to an end.
    for (size_t a = 0; a < chains.size() && !joined; ++a) {
      size_t best = chains.size();
      for (size_t b = 0; b < chains.size(); ++b) {
        if (b == a || chains[b].columns.front() <= chains[a].columns.back()) continue;
        if (std::abs(chains[b].rows.front() - chains[a].rows.back()) > kMatchPitch * pitch) continue;
        // Of several chains that could follow, the one that starts soonest is taken, so that a
        // later one can still be joined behind it.
        if (best == chains.size() || chains[b].columns.front() < chains[best].columns.front()) best = b;
      }
      if (best == chains.size()) continue;
      chains[a].columns.insert(chains[a].columns.end(), chains[best].columns.begin(),
                               chains[best].columns.end());
      chains[a].rows.insert(chains[a].rows.end(), chains[best].rows.begin(), chains[best].rows.end());
      chains.erase(chains.begin() + static_cast<long>(best));
      joined = true;
    }
  }

  for (const Chain& chain : chains) {
    std::vector<float> rows(static_cast<size_t>(raster.columns));
    size_t k = 0;
    for (int c = 0; c < raster.columns; ++c) {
      while (k + 1 < chain.columns.size() && chain.columns[k + 1] <= c) ++k;
      if (c <= chain.columns.front()) {
        rows[c] = chain.rows.front();
      } else if (k + 1 >= chain.columns.size()) {
        rows[c] = chain.rows.back();
      } else {
        // Anchors at columns 30 and 50 with rows 100 and 104 give t = 0.25 and row 101 at column
        // 35.
        const double t = static_cast<double>(c - chain.columns[k]) /
                         (chain.columns[k + 1] - chain.columns[k]);
        rows[c] = static_cast<float>(chain.rows[k] + t * (chain.rows[k + 1] - chain.rows[k]));
      }
    }
    result.rows.push_back(std::move(rows));
    result.anchors.push_back(chain.columns);
  }
  // Every line needs its full set of rows by now, since a neighbour's row is read at the column
  // where this line ends.
  followNeighbours(raster, result, kNeighbourPitch * pitch,
                   std::max(1, static_cast<int>(std::lround(kEndRunChars * charCells))));
  // Top to bottom by the mean row over each line's own anchors.
  std::vector<size_t> order(result.rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<double> key(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    double sum = 0.0;
    // Only anchor columns count, so the parts carried on beside a neighbour do not affect a line's
    // place in the order.
    for (int c : result.anchors[i]) sum += result.rows[i][c];
    key[i] = sum / result.anchors[i].size();
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key[a] < key[b]; });
  MedialLines sorted;
  sorted.pitch = pitch;
  for (size_t i : order) {
    sorted.rows.push_back(std::move(result.rows[i]));
    sorted.anchors.push_back(std::move(result.anchors[i]));
  }
  return sorted;
}
