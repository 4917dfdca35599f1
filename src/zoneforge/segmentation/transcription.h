#pragma once
// Operations on a zone's transcription: marking its pieces of Arabic words (PAWs) and words,
// and the space handling the segmentation modes share.

#include <string>
#include <string_view>

// markPaws marks the PAWs of a transcription: a space separates words, a caret '^' separates the
// PAWs inside a word. The result never begins or ends with a space, caret, line feed or carriage
// return. Works on texts of any length.
//   1. Tabs count as spaces.
//   2. Between a character of the Arabic range (U+0621..U+0669 and '.') and one outside it, a
//      space is inserted; between two Arabic-range characters that do not join (joinsToNext),
//      a caret, except in front of a diacritic (U+064B..U+065E).
//   3. A run of separators holding a space becomes one space; a run of carets stays.
//   4. Line feeds and carriage returns inside the text stay.
std::u16string markPaws(std::u16string_view transcription);

// joinsToNext tells whether `current` connects to `next` (both in the Arabic range). The
// never-joining characters ('.', hamza U+0621, Arabic-Indic digits U+0660..U+0669) join
// nothing on either side; the twelve non-joining letters (alef and its hamza and madda forms,
// dal, thal, reh, zain, waw, waw with hamza, teh marbuta, alef maksura) join nothing after them.
bool joinsToNext(char16_t current, char16_t next);

// caretsToSpaces returns the text with every '^' replaced by a space.
std::u16string caretsToSpaces(std::u16string_view text);

// countSpaces returns the number of U+0020 in the text.
int countSpaces(std::u16string_view text);

// wordBoundaryList returns the "woffsets" value of a marked transcription: the index of every
// separator that is a space, counted over all separators from 0, each followed by one blank.
// A one-word text gives the empty text.
std::u16string wordBoundaryList(std::u16string_view marked);

// normalizeSpaces strips leading and trailing spaces and turns every run of spaces into one.
// Only U+0020 counts; tabs and other white space stay.
std::u16string normalizeSpaces(std::u16string_view text);
