#pragma once
// The word classifiers of -punc and -digi: tests on the transcription of one word folder.

#include <string>
#include <string_view>

// hasPunctuation tells whether the text holds one of the 32 punctuation characters: every
// printable ASCII character that is neither a letter, a digit, a blank nor a backslash, plus the
// right double quotation mark U+201D. The Arabic comma U+060C is not one of them.
bool hasPunctuation(std::u16string_view text);

// hasDigits tells whether the text holds an ASCII digit or an Arabic-Indic digit
// (U+0660..U+0669). The Extended Arabic-Indic digits U+06F0..U+06F9 are not counted.
bool hasDigits(std::u16string_view text);

// wordFileOf returns the path of the transcription file of a word folder: the folder, a slash
// and "word.txt". A folder given with a trailing slash gives a doubled slash, which names the
// same file.
std::u16string wordFileOf(const std::u16string& folder);
