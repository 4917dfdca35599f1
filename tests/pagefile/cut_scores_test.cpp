/*
 * Checks that the confidences stored beside a zone line's cuts are read, sorted along with the
 * cuts and printed with two decimals. Reading is all or nothing: a single bad value or a wrong
 * count discards the list.
 */
#include "pagefile/cut_scores.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Scores = std::optional<std::vector<double>>;

// nullopt means no usable scores, while an empty vector is a valid answer for a line without cuts.
TEST(CutScores, OneConfidencePerOffsetOrNone) {
  const struct {
    std::u16string line;
    Scores scores;
    const char* why;
  } kCases[] = {
      {u"<DL_ZONE offsets=\"4,9\" cutscores=\"0.87,0.12\" >", std::vector<double>{0.87, 0.12},
       "one value per cut, in written order"},
      {u"<DL_ZONE offsets=\"4,9\" alignscore=\"0.12\" >", std::nullopt,
       "an older file without the attribute"},
      {u"<DL_ZONE offsets=\"\" cutscores=\"\" >", std::vector<double>{}, "no cut, no value"},
      {u"<DL_ZONE offsets=\"4,9\" cutscores=\"0.87\" >", std::nullopt, "one value short"},
      {u"<DL_ZONE offsets=\"4\" cutscores=\"1.5\" >", std::nullopt, "above 1"},
      {u"<DL_ZONE offsets=\"4,9\" cutscores=\"0.5,,\" >", std::nullopt, "an empty value"},
      {u"<DL_ZONE offsets=\"4,9\" cutscores=\"0.5, 0.2\" >", std::nullopt, "a blank in the list"},
      {u"<DL_ZONE offsets=\"4\" cutscores=\"x\" >", std::nullopt, "not a number"},
      {u"<DL_ZONE offsets=\"4\" xcutscores=\"0.5\" >", std::nullopt,
       "another attribute ending in the name"},
      {u"<DL_ZONE offsets=\"4,9,12\" cutscores=\"0,1,0.00\" >", std::vector<double>{0, 1, 0},
       "both ends of the range"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(readCutScores(c.line), c.scores);
  }
}

TEST(CutScores, ScoresFollowTheirCutsIntoAscendingOrder) {
  // The sorted cuts 12, 20, 30 carry 0.2, 0.3, 0.1 with them. Equal cuts keep their given order,
  // and lists of different length give an empty result.
  EXPECT_EQ(scoresInCutOrder({30, 12, 20}, {0.1, 0.2, 0.3}), (std::vector<double>{0.2, 0.3, 0.1}));
  EXPECT_EQ(scoresInCutOrder({5, 5, 1}, {0.4, 0.6, 0.9}), (std::vector<double>{0.9, 0.4, 0.6}));
  EXPECT_EQ(scoresInCutOrder({5, 1}, {0.4}), std::vector<double>{});
}

TEST(CutScores, TwoDecimalsAsWritten) {
  EXPECT_EQ(formatConfidence(0.874), u"0.87");
  // 0.875 is exact in binary, so this is a true tie, and it goes up.
  EXPECT_EQ(formatConfidence(0.875), u"0.88");
  EXPECT_EQ(formatConfidence(0.0), u"0.00");
  EXPECT_EQ(formatConfidence(1.0), u"1.00");
}

}  // namespace
