#pragma once
// Writing the text files of zonecut's commands.

#include <string>

// writeTextFile creates (or truncates) the file at `path` (its bytes as given) and writes `text`
// into it, byte for byte. A file that cannot be created stops the command with "error creating
// file <path>", one that does not take every byte, or does not close cleanly, with "error
// writing file <path>".
void writeTextFile(const std::string& path, const std::string& text);
