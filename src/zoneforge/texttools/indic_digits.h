#pragma once
// Indic digits of -indic: the numbers in the transcriptions of a page file written with
// Arabic-Indic digits.

#include <string>
#include <string_view>

// indicDigitsOf returns the text with every ASCII digit 0..9 replaced by the Arabic-Indic digit
// of the same value (U+0660..U+0669). Every other character stays, the Extended Arabic-Indic
// digits U+06F0..U+06F9 included.
std::u16string indicDigitsOf(std::u16string_view text);

// toIndicDigits replaces the `contents` value of every line of the page file at `inputPath` by
// its indicDigitsOf, writes all lines to `outputPath` (UTF-8 with byte-order mark, CR LF) and
// returns the number of lines written. Digits in other attributes stay ASCII; a line without
// `contents` passes unchanged. An unreadable input reads as empty.
int toIndicDigits(const std::u16string& inputPath, const std::u16string& outputPath);
