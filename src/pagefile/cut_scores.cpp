/*
 * Reads, reorders and writes the confidences of a zone's cuts, which belong to the cuts by
 * position alone. Reading accepts a list whole or not at all and matches its length against
 * "offsets". Reordering and writing share one index order, so both agree on which score goes with
 * which cut.
 */
#include "pagefile/cut_scores.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "pagefile/attributes.h"
#include "pagefile/zone_attributes.h"

std::optional<std::vector<double>> readCutScores(std::u16string_view zoneLine) {
  if (!hasAttribute(zoneLine, kCutscores)) return std::nullopt;
  const std::string text = narrow(getAttribute(zoneLine, kCutscores));
  std::vector<double> scores;
  size_t start = 0;
  // Start lands one past the size after the last entry, which ends the loop. After "0.5," it
  // equals the size, so one more, empty entry is seen and the list is refused.
  while (!text.empty() && start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    double value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + comma;
    const auto [end, error] = std::from_chars(first, last, value);
    // An end before last means trailing characters, as in "0.5x". The negated range test also
    // refuses NaN, for which both comparisons are false.
    if (first == last || error != std::errc() || end != last || !(value >= 0 && value <= 1)) {
      return std::nullopt;
    }
    scores.push_back(value);
    start = comma + 1;
  }
  if (scores.size() != readIntList(zoneLine, kOffsets).size()) return std::nullopt;
  return scores;
}

namespace {

// ascendingOrder gives the indices of `cuts` in the order of their columns, stable.
std::vector<size_t> ascendingOrder(const std::vector<int>& cuts) {
  std::vector<size_t> order(cuts.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  // Indices are sorted instead of cuts so that scores can follow: cuts {40, 12} give the order {1,
  // 0}.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cuts[a] < cuts[b]; });
  return order;
}

}  // namespace

std::vector<double> scoresInCutOrder(const std::vector<int>& cuts,
                                     const std::vector<double>& scores) {
  if (cuts.size() != scores.size()) return {};
  std::vector<double> sorted;
  for (size_t k : ascendingOrder(cuts)) sorted.push_back(scores[k]);
  return sorted;
}

std::u16string formatCutScores(const std::vector<int>& cuts, const std::vector<double>& scores) {
  std::u16string text;
  for (size_t k : ascendingOrder(cuts)) {
    if (!text.empty()) text += u',';
    text += formatConfidence(k < scores.size() ? scores[k] : 0.0);
  }
  return text;
}

std::u16string formatConfidence(double value) {
  char text[32];
  // Rounding first sends a tie away from zero: 0.125 becomes 13 hundredths and prints "0.13",
  // where printf alone may give "0.12".
  std::snprintf(text, sizeof text, "%.2f", std::round(value * 100.0) / 100.0);
  return widen(text);
}
