#pragma once
// runCutter: the entry point of zonecut.

#include <ostream>
#include <string>
#include <vector>

// kCutterUsage is the one line written when the command line lacks the positions a known
// command reads (no image path, no corner list).
extern const char* const kCutterUsage;

// kCutterUsageError is the exit status of a command line with no command word or an unknown
// one.
inline constexpr int kCutterUsageError = 2;

// runCutter runs the command named by args[1] (compared exactly with "r", "o", "p", "genbox",
// "-box", "-poly" and "splithtm") and returns the exit status:
//   1. 0 when the command ran; -1 after writing one line to `err` when it failed: a
//      CutterFailure's message (kCutterUsage for too few positions), or the what() text of a
//      QORException or standard exception.
//   2. "--help" or "-h": the usage of every command on `out`, 0. "--version": "zonecut" and
//      the version on `out`, 0.
//   3. No command word: kCutterUsage and a pointer to --help on `err`; an unknown word:
//      "zonecut: unknown command 'WORD'" and a pointer to --help on `err`. Both give
//      kCutterUsageError, and no file is read.
int runCutter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
