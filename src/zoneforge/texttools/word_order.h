#pragma once
// Word order reversal of -reverse: Arabic words keep their order, every other word moves to the
// front of the line in reverse order.

#include <string>
#include <string_view>

// isArabicWord tells whether every character of the word lies in U+0621..U+0669 (Arabic letters,
// diacritics and Arabic-Indic digits) or is a full stop. The empty word counts as Arabic; the
// Arabic comma U+060C does not.
bool isArabicWord(std::u16string_view word);

// reverseNonArabic rebuilds a line from its whitespace-separated words (blank, tab, CR, LF,
// vertical tab and form feed separate them). Each Arabic word is appended to the result as a
// blank, the word and a blank; each other word is put in front of the result the same way.
//   1. So two blanks separate neighbouring words, and the result starts and ends with a blank.
//   2. A line that ends with white space, and the empty line, add one empty Arabic word: two
//      more blanks at the end ("" becomes "  ").
std::u16string reverseNonArabic(std::u16string_view line);

// reverseWordOrder writes reverseNonArabic of every line of the text at `inputPath` to
// `outputPath` (UTF-8 with byte-order mark, CR LF) and returns the number of lines. An
// unreadable input reads as empty.
int reverseWordOrder(const std::u16string& inputPath, const std::u16string& outputPath);
