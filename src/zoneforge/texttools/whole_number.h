#pragma once
// Strict reading of numbers kept as text in page files, file names and tables.

#include <optional>
#include <string_view>

// parseWholeNumber reads `text` as one decimal integer and nothing else. Where toInt reads the
// number at the front of any text, this tells a number from text that merely starts with one.
//   1. Blanks and tabs may stand before and after the number; a sign may lead it.
//   2. At least one digit; any other character anywhere gives no value ("12abc", "None", "").
//   3. A value outside the range of int gives no value.
std::optional<int> parseWholeNumber(std::string_view text);

// parseWholeNumber reads wide text the same way; a code unit above U+007F anywhere gives no
// value (narrowing would turn U+0637 into the digit 7).
std::optional<int> parseWholeNumber(std::u16string_view text);

// isDigitRun tells whether `text` is one or more ASCII digits and nothing else.
bool isDigitRun(std::string_view text);

// startsWithNumber tells whether toInt reads a number from `text`: after leading white space and
// an optional sign stands an ASCII digit ("12abc" yes, "None" and "" no). Where it is false,
// toInt's -1 is no number at all.
bool startsWithNumber(std::string_view text);

// isDigitRun tells whether `text` is one or more ASCII digits and nothing else.
bool isDigitRun(std::u16string_view text);
