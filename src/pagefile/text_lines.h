#pragma once
// Whole text files as lists of wide lines, read and written the way every text tool does.

#include <optional>
#include <string>
#include <vector>

// readTextLines returns every line of the text file at `path` as TextFileReader gives them: a
// file that ends with a line end gives one final empty line. An unreadable file gives no lines.
std::vector<std::u16string> readTextLines(const std::u16string& path);

// firstLineOf returns the first line of the text file at `path` (the empty text for an empty
// file), or no value when the file cannot be opened.
std::optional<std::u16string> firstLineOf(const std::u16string& path);

// readFirstLine returns the first line of the text file at `path`, or the empty text when the
// file is missing or empty.
std::u16string readFirstLine(const std::u16string& path);

// writeTextLines creates (or replaces) the file at `path` in UTF-8 with a byte-order mark and
// writes every line followed by CR LF.
void writeTextLines(const std::u16string& path, const std::vector<std::u16string>& lines);
