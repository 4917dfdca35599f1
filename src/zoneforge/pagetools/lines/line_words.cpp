/*
 * Settles first whether the words cross the line at all, and only then refines their angle, over
 * the same components.
 */
#include "pagetools/lines/line_words.h"

#include "pagetools/lines/side_notes.h"
#include "pagetools/lines/word_axes.h"

std::optional<double> wordsAcrossLine(const PageInk& ink, const std::vector<int>& members,
                                      double angle, double slant) {
  const std::optional<double> across = crossingWordsAngle(ink, members, angle, slant);
  if (!across) return std::nullopt;
  return refinedBlockAngle(ink, members, *across);
}
