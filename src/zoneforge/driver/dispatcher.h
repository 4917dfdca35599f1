#pragma once
// The dispatcher of zoneforge: checks the arguments, runs one mode, gives the exit status.

#include <span>

#include "driver/command_line.h"
#include "driver/mode_table.h"

// kUsageError is the exit status of a command line that names no mode, or an unknown one.
inline constexpr int kUsageError = 2;

// dispatch runs the mode named by position 1, looked up in `table` (modeTable() by default),
// and returns the exit status. Messages go to standard output, without a line end unless noted.
// Notes:
//   1. Fewer than 2 positions: the short usage on standard error, status 2. A name that matches
//      no row (compared exactly): "zoneforge: unknown mode 'NAME'" and a pointer to --help on
//      standard error, status 2.
//   2. "--help" or "-h": the usage text on standard output, status 0; "--help MODE" prints that
//      mode's help instead (an unknown MODE as in note 1). "--version": the program name and
//      version, status 0. These words are looked at before the table.
//   3. Fewer positions than the row's minimum: "not enough arguments", status -1.
//   4. Alignment modes: argument 3 equal to argument 4 (exact comparison):
//      "input xml but be different from output xml", status -1. Then arguments 2 and 3 are
//      opened for reading (by their original bytes): the first that cannot be opened gives
//      "file does not exist:" followed by the argument as given and a line end, status -1.
//      Argument 4 is not tested.
//   5. An exception that leaves the mode function prints its what() and a line end on standard
//      error: status 1.
int dispatch(const CommandLine& args, std::span<const ModeEntry> table = modeTable());
