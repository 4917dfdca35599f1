#pragma once
// The decoded command line of one run of zoneforge.

#include <cstddef>
#include <string>
#include <vector>

// CommandLine holds the arguments as wide text, in the positions the program received them:
// position 0 is the program's own path, position 1 the mode, 2 onward the mode's arguments.
// Indexing past count() is the caller's fault; the dispatcher guarantees each mode its table's
// minimum number of positions.
struct CommandLine {
  std::vector<std::u16string> positions;

  // count is the number of positions, the program path included.
  std::size_t count() const { return positions.size(); }
  // operator[] is position `i`; `i` must be below count().
  const std::u16string& operator[](std::size_t i) const { return positions[i]; }
};
