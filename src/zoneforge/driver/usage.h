#pragma once
// The texts zoneforge prints about itself: usage, the help of one mode, the version.
// Every mode's name, arguments and help come from its row of the mode table.

#include <ostream>
#include <span>

#include "driver/mode_table.h"

// printShortUsage writes the usage line, the mode names and a pointer to --help: what a run
// without a mode prints on standard error.
void printShortUsage(std::ostream& out, std::span<const ModeEntry> table);

// printUsage writes the full usage text of `--help`: every mode with its arguments and summary,
// under its group's heading (groups in the order of their first mode in the table, modes in
// table order within a group), then the settings and the exit statuses.
void printUsage(std::ostream& out, std::span<const ModeEntry> table);

// printModeHelp writes the text of `--help MODE`: the mode's usage line, its summary and its
// details.
void printModeHelp(std::ostream& out, const ModeEntry& mode);

// printVersion writes "zoneforge " and the project version, and a line end.
void printVersion(std::ostream& out);
