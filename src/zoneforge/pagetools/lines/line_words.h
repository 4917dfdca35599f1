#pragma once
// A found line that runs across its own words: a stack of short lines of a word or two each,
// written beside a note, whose tiles took the note's direction, so that the note's first or
// last line ran through the stack from word to word.

#include <optional>
#include <vector>

struct PageInk;

// wordsAcrossLine gives the direction (radians from the page's x axis, y down, in
// [-pi/2, pi/2)) along which the components `members` of one found line, written along
// `angle`, run in lines of their own, or nothing where they run along it: where their
// bodies' long axes, less the page's `slant`, turn more than 45 degrees from `angle`
// (crossingWordsAngle, over at least 3 bodies that agree), the words' direction refined over
// their ink (refinedBlockAngle).
std::optional<double> wordsAcrossLine(const PageInk& ink, const std::vector<int>& members,
                                      double angle, double slant);
