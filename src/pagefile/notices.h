#pragma once
// The messages a handler has for standard error, collected in order for its mode to print.

#include <string>
#include <utility>
#include <vector>

// Notices is what a handler reports besides its output file: one entry per line for standard
// error, without line end, in the order they arose. The handler only adds; the mode prints them
// (see driver/print_notices.h), so no handler writes to a stream itself.
struct Notices {
  std::vector<std::string> lines;

  // add appends one line.
  void add(std::string line) { lines.push_back(std::move(line)); }
};
