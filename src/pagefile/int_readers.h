#pragma once
// The integer readers of the system, side by side. Numbers reach the programs as text in page
// files, file names, tables and command lines, and each place has always read them by its own
// rule; every reader here is named after its rule, and all of them take the sign and digits
// with scanSignedDecimal.
//
// "Blank" below means the white space of scanf: blank, tab, LF, VT, FF and CR, unless a reader
// says otherwise.

#include <cstddef>
#include <optional>
#include <string_view>

// SignedDecimal is what scanSignedDecimal found.
struct SignedDecimal {
  bool found = false;    // a digit followed the optional sign
  bool clamped = false;  // the digits went beyond the int range; value is INT_MIN or INT_MAX
  int value = 0;         // the number, clamped to the int range; 0 when not found
  std::size_t end = 0;   // the position after the last digit; the start when not found
};

// scanSignedDecimal reads an optional '+' or '-' and the longest run of ASCII digits that
// starts at `pos`, without skipping anything in front. Digits after an overflow are still
// consumed, so `end` is always past the whole run.
SignedDecimal scanSignedDecimal(std::string_view text, std::size_t pos = 0);

// toInt reads a decimal integer as scanf "%d" would: leading blanks are skipped, an optional
// sign and the longest run of digits are taken, reading stops at the first other character
// ("12abc" gives 12).
//   1. The empty text gives -1, so a missing attribute reads as -1.
//   2. Text that does not begin with a number (after blanks and sign) also gives -1.
//   3. A value beyond the int range is clamped to INT_MIN or INT_MAX.
int toInt(std::string_view text);

// atoiClamped reads a decimal integer as atoi does (blanks, sign, digits up to the first other
// character), but clamps a value beyond the int range to INT_MIN or INT_MAX instead of
// overflowing. Text that does not begin with a number gives 0.
int atoiClamped(std::string_view text);

// startsWithNumber tells whether toInt reads a number from `text`: after leading blanks and an
// optional sign stands an ASCII digit ("12abc" yes, "None" and "" no). Where it is false,
// toInt's -1 is no number at all.
bool startsWithNumber(std::string_view text);

// parseWholeNumber reads `text` as one decimal integer and nothing else. Where toInt reads the
// number at the front of any text, this tells a number from text that merely starts with one.
//   1. Blanks and tabs (only those two) may stand before and after the number; a sign may
//      lead it.
//   2. At least one digit; any other character anywhere gives no value ("12abc", "None", "").
//   3. A value outside the range of int gives no value.
std::optional<int> parseWholeNumber(std::string_view text);

// parseWholeNumber reads wide text the same way; a code unit above U+007F anywhere gives no
// value (narrowing would turn U+0637 into the digit 7).
std::optional<int> parseWholeNumber(std::u16string_view text);

// readRangedInt reads one integer at `pos` as strtol does in base 10 (leading blanks, optional
// sign, at least one digit) and moves `pos` past its digits. No digit, or a value outside the
// int range, gives no value and leaves `pos` as it was.
std::optional<int> readRangedInt(std::string_view text, std::size_t& pos);

// readDashSeparatedNumber reads the next number of a name whose numbers are separated by '-'
// (012-034-00056.xml): blanks and '-' before it are skipped alike, so no number is negative;
// an optional '+' and at least one digit follow, and `pos` moves past the digits. No digit, or
// a value beyond INT_MAX, gives no value.
std::optional<int> readDashSeparatedNumber(std::u16string_view text, std::size_t& pos);

// isDigitRun tells whether `text` is one or more ASCII digits and nothing else.
bool isDigitRun(std::string_view text);

// isDigitRun tells whether `text` is one or more ASCII digits and nothing else.
bool isDigitRun(std::u16string_view text);
