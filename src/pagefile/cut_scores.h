#pragma once
// The confidences that the ink-aligned modes give the cuts of a zone ("cutscores").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// readCutScores reads the "cutscores" attribute of a zone line (kCutscores): one confidence per entry of
// "offsets", in the same order, comma-separated.
//   1. A missing attribute gives nothing: the zone reads as it did before cut confidences.
//   2. A list whose count differs from the count of "offsets" entries (readIntList), or with a
//      value that is not a decimal number from 0 to 1, gives nothing as well.
std::optional<std::vector<double>> readCutScores(std::u16string_view zoneLine);

// scoresInCutOrder returns `scores` (one per entry of `cuts`, in the same order) reordered as
// the cuts are in ascending order; cuts of one column keep their order. Lists of different
// lengths give the empty list.
std::vector<double> scoresInCutOrder(const std::vector<int>& cuts,
                                     const std::vector<double>& scores);

// formatCutScores writes `scores` (one per entry of `cuts`, same order) in the order in which
// "offsets" lists the cuts, ascending (cuts of one column keep their order), with two decimals
// each, joined by commas ("0.87,0.12"). A cut beyond the end of `scores` writes "0.00".
std::u16string formatCutScores(const std::vector<int>& cuts, const std::vector<double>& scores);

// formatConfidence writes a confidence with two decimals ("0.87"), as the page files hold it.
std::u16string formatConfidence(double value);
