#include "pagefile/two_means.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<int> repeated(std::vector<std::pair<int, int>> valueCounts) {
  std::vector<int> values;
  for (auto [value, count] : valueCounts) values.insert(values.end(), count, value);
  return values;
}

TEST(ClusterCentres, ReturnsBothCentres) {
  const struct {
    const char* what;
    std::vector<int> values;
    int low;
    int high;
  } kCases[] = {
      {"two clear clusters", repeated({{50, 9}, {200, 9}}), 45, 180},
      {"ten blacks and ten whites", repeated({{0, 10}, {255, 10}}), 0, 231},
      // 4 is as far from 0 as from 8 and joins the high group: 12 / 3 = 4. Were ties to go low,
      // the centres would be 4 / 3 = 1 and 8 / 2 = 4.
      {"a tie goes high", {0, 4, 8}, 0, 4},
      // Counts start at 1: the low group's mean sinks, and the low values move to the high group.
      {"counts start at one", {10, 10, 20, 20}, 0, 12},
      {"no values", {}, 0, 0},
      {"one value above 255", {300}, 0, 150},
      {"all zero", {0, 0, 0}, 0, 0},
      {"negative values, high starting at 0", {-40, -40, -40}, -30, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const ClusterCentres centres = clusterCentres(c.values);
    EXPECT_EQ(centres.low, c.low);
    EXPECT_EQ(centres.high, c.high);
    EXPECT_EQ(lowClusterMean(c.values), c.low);
  }
}

TEST(ClusterThreshold, HandCheckedCases) {
  const struct {
    const char* name;
    std::vector<int> values;
    int divisor;
    int expected;
  } kCases[] = {
      // high = 2550 / 11 = 231, low = 0: one third and one fifth of the way down.
      {"ten of 0 and ten of 255, -bin", repeated({{0, 10}, {255, 10}}), 3, 154},
      {"ten of 0 and ten of 255, -keepline", repeated({{0, 10}, {255, 10}}), 5, 185},
      // One sample of each: high = 255 / 2 = 127, low = 0 / 2 = 0.
      {"one of each", {0, 255}, 3, 85},
      // low = high = 100 at the start: the tie sends the value to the high cluster,
      // high = 100 / 2 = 50, low = 0: 50 - 16.
      {"a single value ties", {100}, 3, 34},
      // Both means drift below: after three rounds every value is low (low = 41 / 5 = 8,
      // high = 0), and 0 - (0 - 8) / 3 truncates toward zero to 2.
      {"high mean below the low mean", {10, 10, 10, 11}, 3, 2},
      {"no values", {}, 3, 0},
      // Ink counts above 255: high = 3000 / 3 = 1000 once 1000 joins the high cluster.
      {"counts above 255", {1000, 2000}, 3, 667},
      // A divisor below 1 counts as 1: the threshold is the low centre.
      {"divisor 0", repeated({{0, 10}, {255, 10}}), 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clusterThreshold(c.values, c.divisor), c.expected);
  }
}

}  // namespace
