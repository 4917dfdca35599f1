#pragma once
// The mode table of zoneforge: one row per mode, with the checks the dispatcher makes for it.

#include <span>
#include <string_view>

#include "driver/command_line.h"

// ArgumentCheck names the checks that the dispatcher makes beyond the position count.
enum class ArgumentCheck {
  None,
  // Alignment: argument 3 differs from argument 4, and arguments 2 and 3 name files that open.
  Alignment,
};

// ModeFunction runs one mode and returns the exit status.
using ModeFunction = int (*)(const CommandLine&);

// ModeHelp is what `zoneforge --help` prints for a mode (see usage.h). Every row of the table
// carries one, so a mode cannot be added without its help; the manual page zoneforge(1) lists
// every mode too, and a test checks that it names each row.
struct ModeHelp {
  std::string_view group;      // heading the mode is listed under ("Alignment", "Text clean-up", ...)
  std::string_view arguments;  // e.g. "PAGEIMAGE INPUT.xml OUTPUT.xml"
  std::string_view summary;    // one line: what the mode does
  std::string_view details;    // `--help MODE`: what it reads and writes, settings, one example
};

// ModeEntry is one row of the mode table.
struct ModeEntry {
  std::u16string_view name;  // compared with position 1 exactly (case-sensitive, whole string)
  int minPositions;          // fewer: "not enough arguments", status -1; 0: the mode checks itself
  ArgumentCheck check;
  ModeFunction run;          // never null
  ModeHelp help{};
};

// modeTable is the table of all 28 modes, in the order of their names in the usage text.
std::span<const ModeEntry> modeTable();
