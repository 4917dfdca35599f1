#pragma once
// Attribute values of page-file lines and the conversions between wide and narrow text.
//
// Page lines are handled as text, never parsed as XML: an attribute is found by plain-text
// search for its name and its value is what stands between the next pair of double quotes.
// No entity is decoded or encoded here.

#include <string>
#include <string_view>
#include <vector>

#include "pagefile/int_readers.h"

// getAttribute returns the value of attribute `name` in `line`: the first plain-text occurrence
// of `name` anywhere in the line (no word boundaries, so "row" also matches inside "arrow" or
// inside another value), then the text after the next double quote up to the following one.
// Notes:
//   1. No occurrence of `name`: the empty string.
//   2. No closing quote: the value runs to the end of the line.
//   3. No double quote at all after `name`: the empty string.
// The needles of the page-file attributes are the keys of zone_attributes.h.
std::u16string getAttribute(std::u16string_view line, std::u16string_view name);

// setAttribute replaces, in place, the value of the first occurrence of `name` (found as in
// getAttribute) by `value`, keeping every other character of the line. When `name` does not
// occur and `addIfMissing` is set, the text ` name="value"` is inserted right after the last
// double quote of the line (so before the closing bracket of a zone line); a line without any
// double quote, or a missing name without `addIfMissing`, is left unchanged.
// Notes:
//   1. `name` occurs but no double quote follows it: the line is left unchanged.
//   2. The value's closing quote is missing: the value is replaced up to the end of the line
//      and no closing quote is added.
void setAttribute(std::u16string& line, std::u16string_view name, std::u16string_view value,
                  bool addIfMissing);

// formatInt writes `n` as printf "%d" does: a minus sign for negative values, no padding.
std::string formatInt(int n);

// joinInts writes the list as formatInt values joined by "," with no blanks ("12,40,77"); the
// empty list gives the empty text. This is the form of the `offsets` attribute.
std::string joinInts(const std::vector<int>& list);

// parseInts reads white-space separated decimal integers in order until the text ends or the
// next token does not start with a number; the number at the front of a token such as "12abc"
// is still read, and reading stops after it. A value of -1 is skipped, not stored.
std::vector<int> parseInts(std::string_view text);

// readIntList reads an integer list attribute of a line: the value found with `needle` (for the
// cuts the key kOffsets of zone_attributes.h, so that "woffsets" cannot match), narrowed, with
// every "," taken as a blank, then parseInts. A missing or empty value gives the empty list.
std::vector<int> readIntList(std::u16string_view line, std::u16string_view needle);

// widen turns each byte into one code unit, sign-extended: bytes below 0x80 stay as they are,
// a byte b from 0x80 to 0xFF becomes U+FF00 + b. ASCII text converts exactly.
std::u16string widen(std::string_view text);

// narrow keeps the low byte of each code unit (U+0627 gives 0x27). It is meant for ASCII
// content: numbers and attribute names. Never open a file by a narrowed path; see pathBytes.
std::string narrow(std::u16string_view text);

// baseName returns what follows the last slash or backslash of the path (both count as
// separators); a path with neither is returned whole.
std::u16string baseName(std::u16string_view path);

// isAsciiText is true when no code unit is above 0x80; 0x80 itself still counts as ASCII.
bool isAsciiText(std::u16string_view text);
