#pragma once
// The -word mode: text-line zones annotated with PAW cuts and word boundaries become one zone
// per word.

#include <string>
#include <string_view>
#include <vector>
#include "pagefile/notices.h"


class QORImage;

// reverseAsciiTokenOrder reverses the order of the space-separated tokens of a text that is
// wholly ASCII (isAsciiText), so that a left-to-right Latin line lists its rightmost word first,
// as an Arabic line does. Callers pass a text that ends in a space.
//   1. Tokens are the texts before each space; further spaces after a space are skipped. A text
//      that starts with a space therefore has an empty first token.
//   2. ASCII text: the tokens in reverse order, each followed by exactly one space.
//   3. Any code unit above 0x80: the text unchanged.
std::u16string reverseAsciiTokenOrder(std::u16string_view text);

// splitLineIntoWords returns the zone lines that replace one text-line zone, from the rightmost
// word to the leftmost. The zone's "offsets" are its PAW cuts (ascending after sorting, relative
// to "col"), "woffsets" the indices of the PAW separators of "contents" that are word
// boundaries. Each word is cut out of the line image (grayZoneImage of the zone) between
// its two boundary cuts, both columns included, and shrunk to its inkBoundingBox; it keeps, as
// "offsets" relative to its own "col", the PAW cuts that fall strictly inside its box.
//   1. No number in "offsets" or in "woffsets": the line alone, unchanged.
//   2. A boundary index that names no cut, a cut outside the line image (below 0 or not below
//      the zone width), or a last-PAW index below an earlier boundary (more cuts than tokens):
//      the line alone, unchanged; nothing outside the image is read.
//   3. A zone of width or height 0: the line alone, unchanged.
//   4. A zone that does not lie inside the page (a negative value included) throws
//      std::runtime_error (cutZoneImage).
//   5. A zone with an outline (zone_polygon.h) is read only inside it, and each word gets the
//      part of the outline between its cuts as its own "polygon" (addWordOutline). A bad
//      outline or baseline is reported into `notices` (readZoneGeometry) when it is given, and the
//      zone is read as its rectangle.
//   6. With "cutscores" (readCutScores), each word zone gets "alignscore" after "contents": the
//      least confidence of the cuts that bound it and of those inside it. A word without a cut
//      (the only word of its line) gets none, and so does every word without "cutscores".
std::vector<std::u16string> splitLineIntoWords(const QORImage& page,
                                               const std::u16string& zoneLine,
                                               Notices* notices = nullptr);

// runWord writes `inputPath` to `outputPath` (UTF-8 with byte-order mark, CR LF) with every
// text-line zone replaced by splitLineIntoWords of it and every other line copied. A page image
// that cannot be read throws std::runtime_error naming it before the output is created.
// Only bad outlines and baselines are added to `notices`.
void runWord(const std::u16string& imagePath, const std::u16string& inputPath,
             const std::u16string& outputPath, Notices& notices);
