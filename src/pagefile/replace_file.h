#pragma once
// Rewriting a text file in place without ever leaving it half written.

#include <string>
#include <vector>

// replaceFileLines replaces the file at `path` by `lines` (UTF-8 with byte-order mark, each line
// followed by CR LF). The lines go to a sibling temporary file first, which must take every
// byte (TextFileWriter::wroteEverything), is flushed to disk, given the original's permissions and renamed over the original,
// so a failure part way (disk full, a crash) leaves the original as it was. A path that is a
// symbolic link has the file it points to replaced, and the link kept.
// It returns the empty text on success, otherwise what went wrong; the temporary file is then
// removed and the original is untouched.
std::string replaceFileLines(const std::u16string& path, const std::vector<std::u16string>& lines);
