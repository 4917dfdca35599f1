/*
 * Writes the program's texts about itself to whichever stream the caller passes. The short and
 * full usage share their opening lines and both walk the mode table, so a new row shows up in them
 * without a change here. The full text first collects the group headings, then walks the table
 * again for each heading.
 */
#include "driver/usage.h"

#include <string>
#include <string_view>
#include <vector>

#include "pagefile/attributes.h"

namespace {

constexpr std::string_view kUsageLines =
    "usage: zoneforge MODE ARGUMENT...\n"
    "       zoneforge --help [MODE]\n"
    "       zoneforge --version\n";

// kWidth is where the list of mode names wraps in the short usage.
constexpr std::size_t kWidth = 78;

// narrow keeps only the low byte of each character, so this relies on mode names being plain
// ASCII.
std::string nameOf(const ModeEntry& mode) { return narrow(mode.name); }

}  // namespace

void printShortUsage(std::ostream& out, std::span<const ModeEntry> table) {
  out << kUsageLines << "modes:";
  // Both "modes:" and the indent of a continuation line are 6 characters wide. At column 70 a
  // 7-letter name ends at 78 and stays; an 8-letter one would reach 79 and wraps.
  std::size_t column = 6;
  for (const ModeEntry& mode : table) {
    const std::string name = nameOf(mode);
    if (column + 1 + name.size() > kWidth) {
      out << "\n      ";
      column = 6;
    }
    out << ' ' << name;
    column += 1 + name.size();
  }
  out << "\nRun 'zoneforge --help' for every mode's arguments, 'zoneforge --help MODE' for one.\n";
}

void printUsage(std::ostream& out, std::span<const ModeEntry> table) {
  out << kUsageLines
      << "\nRuns one mode, named by the first argument, on the files that follow it.\n";
  // Groups are compared by text, so the modes of one group need not stand next to each other in
  // the table.
  std::vector<std::string_view> groups;
  for (const ModeEntry& mode : table) {
    bool seen = false;
    for (std::string_view group : groups) seen = seen || group == mode.help.group;
    if (!seen) groups.push_back(mode.help.group);
  }
  for (std::string_view group : groups) {
    out << '\n' << group << ":\n";
    for (const ModeEntry& mode : table) {
      if (mode.help.group != group) continue;
      out << "  " << nameOf(mode) << ' ' << mode.help.arguments << "\n      "
          << mode.help.summary << '\n';
    }
  }
  out << "\nThe alignment, word and zone-fitting modes write temp.xml in the working folder\n"
         "first; two of them must not run in one folder at the same time.\n"
         "\nSettings (environment variables; empty counts as unset):\n"
         "  ZONEFORGE_TABLES      -meta: folder of Docs.csv and Writers.csv (default: tables)\n"
         "  ZONEFORGE_LAB_MARKER  -meta: marks the producer's comment line it replaces\n"
         "  ZONEFORGE_NS_MARKER   -meta: marks the root element line it replaces\n"
         "  ZONEFORGE_XMLNS       -textline: namespace of the root element\n"
         "\nExit status: 0 when the mode ran (a mode's own report of a problem included);\n"
         "255 for missing arguments and the alignment checks; 1 when an error ended the run;\n"
         "2 when no mode or an unknown mode was given.\n"
         "\n'zoneforge --help MODE' tells what a mode reads and writes, with an example.\n";
}

// Nothing is written after the details, so their text must bring its own final line feed.
void printModeHelp(std::ostream& out, const ModeEntry& mode) {
  out << "usage: zoneforge " << nameOf(mode) << ' ' << mode.help.arguments << "\n\n"
      << mode.help.summary << "\n\n"
      << mode.help.details;
}

void printVersion(std::ostream& out) { out << "zoneforge " << ZONEFORGE_VERSION << '\n'; }
