#pragma once
// runCutter: the entry point of zonecut.

#include <ostream>
#include <string>
#include <vector>

// kCutterUsage is the one line written when the command line lacks the positions a command
// reads (no command word, or no image path).
extern const char* const kCutterUsage;

// runCutter dispatches on args[1], compared exactly with "splithtm", "-box", "-poly", "genbox"
// and "r" in this order; any other word goes to runImageCommand. It returns 0, or -1 after
// writing one line to `err` when the command failed: a CutterFailure's message, or the
// what() text of a QORException or standard exception.
int runCutter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
