#pragma once
// A note of tighter pitch written beside the ragged ends of another note's lines, in its block.

#include <vector>

struct BlockFrame;
struct BlockRaster;
struct PageInk;

// tighterNoteMembers gives the members of a level block (its `frame`, `raster` and `pitch`
// in cells, letters of `charCells` cells) that form a note of tighter pitch written beside the
// ends of the block's lines, closer to them than a gutter, or none.
//   1. The cut: a column beside which slices of 8 charCells, over the rows where both hold
//      ink (at least 3 of the larger pitch), measure pitches (estimatePitch) at least 1.3
//      times apart and row profiles correlating at most 0.3 at every lag within half the
//      smaller pitch; of those, the first of the largest ratio. The side of the smaller
//      pitch holds the note, the other the text, whose slice's pitch must lie within 1.2
//      times the block's (a slice measuring twice the lines' pitch is no text). The note's
//      rows run on from the shared ones while its slice holds ink within a note pitch.
//   2. A member whose box centre lies on the note's side, within its rows, is the note's
//      unless it continues a line of the text: its centre lies within 0.25 of the text's
//      pitch from a peak of the text slice's profile (Gaussian, sigma pitch / 5), nearer in
//      pitches than to any peak of the note slice's, and its box starts at most 2 charCells
//      past the end of that line (the text side's members within a slice of the cut on that
//      peak, then the members given back to it, taken outwards from the cut). A mark (both
//      sides under half a charSize) goes with the nearest body (box centres).
//   3. A member on the text's side within a slice of the cut, in the note's rows but more
//      than half a text pitch above the first or below the last peak of the text's profile
//      past that slice, is the note's: a line of the note above or below the text, longer
//      than the lines beside the text's ends, reaching back over the cut.
//   4. Where the note would hold more than half the block's ink, or the block is narrower
//      than two slices, or no column qualifies, it gives none.
std::vector<int> tighterNoteMembers(const PageInk& ink, const std::vector<int>& members,
                                    const BlockFrame& frame, const BlockRaster& raster,
                                    double charCells, double pitch);
