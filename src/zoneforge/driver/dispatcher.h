#pragma once
// The dispatcher of zoneforge: checks the arguments, runs one mode, gives the exit status.

#include <span>

#include "driver/command_line.h"
#include "driver/mode_table.h"

// dispatch runs the mode named by position 1, looked up in `table` (modeTable() by default),
// and returns the exit status. Messages go to standard output, without a line end unless noted.
// Notes:
//   1. Fewer than 2 positions, or a mode name that matches no row: status 0, no output.
//   2. Fewer positions than the row's minimum: "not enough arguments", status -1.
//   3. Alignment modes: argument 3 equal to argument 4 (exact comparison):
//      "input xml but be different from output xml", status -1. Then arguments 2 and 3 are
//      opened for reading (by their original bytes): the first that cannot be opened gives
//      "file does not exist:" followed by the argument as given and a line end, status -1.
//      Argument 4 is not tested.
//   4. A row without a function does nothing: status 0.
//   5. An exception that leaves the mode function prints its what() and a line end on standard
//      error: status 1.
int dispatch(const CommandLine& args, std::span<const ModeEntry> table = modeTable());
