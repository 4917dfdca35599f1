#pragma once
// Aligning the PAWs of a transcription with the ink groups of its text-line zone, and placing
// one cut per PAW boundary from that alignment.

#include <functional>
#include <string_view>
#include <vector>

#include "segmentation/ink_groups.h"

// pawWidthWeight returns the expected width of one PAW in character widths: each Arabic
// letter counts by its usual width (narrow alef 0.4, the letters that end a PAW with a wide
// tail or bowl 1.5 when they end it, every other letter 1), diacritics (U+064B..U+065F)
// count 0, any other character 1. A PAW never weighs less than 0.4.
double pawWidthWeight(std::u16string_view paw);

// CcAlignment is the result of alignPawsToInk.
struct CcAlignment {
  bool aligned = false;   // false: no alignment exists; cuts is empty and score 0
  std::vector<int> cuts;  // cut k lies between PAW k and PAW k + 1 (reading order), zone columns
  std::vector<double> cutScores;  // confidence of cut k, 0 .. 1 (notes 4 to 6 of alignPawsToInk)
  double score = 0.0;     // the least of cutScores; without cuts 1 - the one PAW's cost
};

// InkAcross tells whether a cut at a zone column crosses ink as it is drawn: the segment through
// its baseline point perpendicular to the baseline, across the line's height. Empty on a line
// without baseline or with a level one, where that is the column's own ink.
using InkAcross = std::function<bool(int column)>;

// alignPawsToInk aligns PAWs with expected widths `weights` (reading order, right to left)
// with the ink groups of `line` (right to left) by dynamic programming over steps of one PAW
// to one group, several PAWs to one group (touching PAWs) or one PAW to several neighbouring
// groups (a broken stroke), at most 8 either way (any number when there is one PAW or one
// group). A step costs the mean of two mismatches, each |ln(actual / expected)| / ln 4 and at
// most 1: of the bodies' width against the weights times the character width (the line's body
// coverage over the weights' sum), and of the ink (bodies and marks) against the weights times
// the ink per weight (the line's ink over the weights' sum); each extra PAW in a group adds
// 0.3, each extra group 0.3 plus half the gap to it in character widths (at most 0.5).
//   1. A cut between two steps lies in the longest run of columns, between the two sides'
//      body centres, that minimises the ink cut off either side plus the ink on the column
//      itself: the middle of the blank gap when one exists.
//   2. A cut inside one group is put where the expected widths divide the body, moved to the
//      least inked column within a third of a character width (the nearest such column, the
//      left one of two equally near).
//   3. No PAW, no group, or more PAWs or groups than the steps can hold: not aligned.
//   4. A cut's confidence is the share, among all complete alignments weighted by
//      e^(-cost / 0.2), of those that put its PAW boundary where the best one does (between the
//      same two groups, or inside the same group): 1 when no other alignment comes near, 0.5
//      for two equally good places. A cut inside one group keeps 0.3 of it (a PAW taken for a
//      mark of its neighbour, or touching PAWs), or 0.5 where its column holds no more ink
//      than one stroke (line.stroke: the thin join of two touching PAWs); a cut between groups
//      through ink keeps 0.8.
//   5. `wordEnds` lists the PAWs (indices, any order) after which a word ends; empty, or
//      without a word end among the cuts between groups, leaves note 4 alone. Else the line's
//      word gap is the mean of the w-th and (w+1)-th widest blank runs at the cuts between
//      groups (w of them word ends; a cut on ink has a run of 0), and a word end between
//      groups keeps its blank run over the word gap of its confidence, at least 0.5 and at
//      most all: a word end in a gap that looks like one inside a word is doubtful. The floor
//      0.5 rises by 0.75 times the share of the line's word ends that are narrow (a run
//      below the word gap) beyond the larger of one and a tenth of them, at most to 1: a line
//      whose writing leaves many word ends narrow gives little evidence by one more. No cut
//      between groups that is not a word end, or a word gap of 0: no change.
//   6. With `across` (a sloped baseline), a cut between groups whose drawn segment crosses ink
//      while that of a column within half a stroke of it (at least one column) crosses none,
//      where the two views disagree (the cut's own column is blank, or that clear column's is
//      not), keeps 0.3 of its share instead of note 4's factor: the gap along the baseline lies
//      beside the cut, which the vertical columns of the straightened strip did not show.
//      Level lines, where a segment is its column, are left to note 4.
CcAlignment alignPawsToInk(const LineInk& line, const std::vector<double>& weights,
                           const std::vector<int>& wordEnds = {}, const InkAcross& across = {});
