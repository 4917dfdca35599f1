/*
 * Runs the command named in position 1 by looking it up in a constant table and calling that row's
 * function with the arguments and both streams. The help text lists the same table, so a new row
 * is both runnable and documented. A command reports failure by throwing; runCutter turns the
 * exception into a message on err and the status -1. A missing or unknown word never reaches a
 * command and returns kCutterUsageError instead.
 */
#include <exception>
#include <string_view>

#include "cutter.h"
#include "cutter_commands.h"
#include "cutter_failure.h"

const char* const kCutterUsage =
    "usage: zonecut r image out x y width height | o mode image out x y width height angle | "
    "p mode image out \"x y x y ...\" | genbox image | -box image [-filter n] | "
    "-poly image [-txt file] [-img image] [-filter n] | splithtm file";

namespace {

using CutterCommand = void (*)(const CutterArguments&);

// CommandEntry is one row of the command table; `arguments` and `summary` are its --help text.
struct CommandEntry {
  std::string_view word;  // compared with position 1 exactly
  // Counts every entry of args, position 0 included, so 3 asks for the command word and one
  // argument after it.
  size_t minPositions;    // fewer: the usage line and status -1; 0: the command checks itself
  CutterCommand run;
  std::string_view arguments;
  std::string_view summary;
};

// "o" and "p" share runImageCommand, which reads the fill mode and loads the image before it
// looks at the word again.
constexpr CommandEntry kCommands[] = {
    {"r", 0, runRectangleCut, "IMAGE OUTPUT X Y WIDTH HEIGHT",
     "cut the rectangle at (X, Y) out of IMAGE; saved at the page's depth"},
    {"o", 4, runImageCommand, "FILL IMAGE OUTPUT X Y WIDTH HEIGHT ANGLE",
     "cut the rectangle at (X, Y) turned by ANGLE degrees; saved in 24 bits, outlined in red"},
    {"p", 4, runImageCommand, "FILL IMAGE OUTPUT \"X Y X Y ...\"",
     "cut the polygon of these corners (at least 3 inside the page); saved in 24 bits"},
    {"genbox", 3, runGenbox, "IMAGE",
     "print the number of components, then left, top, width and height of each"},
    {"-box", 3, runBoxList, "IMAGE [-filter N] [-txt FILE]",
     "print 0, left, top, right, bottom of each component of box area above N (5), then -1"},
    {"-poly", 3, runOutlinePolygons, "IMAGE [-txt FILE] [-img IMAGE] [-filter N]",
     "write the outline polygon of each component above N (5) to FILE, draw them onto IMAGE"},
    {"splithtm", 3, runSplitHtml, "FILE",
     "split FILE into files of 100 lines, html/NAME_K.html (NAME: FILE less 5 characters)"},
};

void printHelp(std::ostream& out) {
  out << "usage: zonecut COMMAND ARGUMENT...\n"
         "       zonecut --help\n"
         "       zonecut --version\n"
         "\nCuts regions out of page images, lists the connected components of a page and\n"
         "splits long text files.\n"
         "\nCommands:\n";
  // Only this list follows the table; kCutterUsage and the fixed text around the loop have to be
  // edited by hand when a command changes.
  for (const CommandEntry& entry : kCommands) {
    out << "  " << entry.word << ' ' << entry.arguments << "\n      " << entry.summary << '\n';
  }
  out << "\nFILL: 0 draws the outline only, 1 paints the outside of the shape black, 2 paints it\n"
         "white. Images are read and written in the format their extension names (tif, bmp,\n"
         "ppm, jpg); the components are those of the page binarized at 128.\n"
         "\nExit status: 0 on success; 255 when a command fails, with its message on standard\n"
         "error; 2 when no command or an unknown command word was given.\n";
}

// refuseCommandLine writes a usage error and gives its status.
int refuseCommandLine(std::ostream& err, const std::string& message) {
  err << message << '\n';
  err.flush();
  return kCutterUsageError;
}

// Returns a pointer into the constant table, which stays valid for the whole run, or null for an
// unknown word.
const CommandEntry* findCommand(std::string_view word) {
  for (const CommandEntry& entry : kCommands) {
    if (word == entry.word) return &entry;
  }
  return nullptr;
}

}  // namespace

int runCutter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2) {
    return refuseCommandLine(
        err, std::string(kCutterUsage) + "\nRun 'zonecut --help' for what each command does.");
  }
  // Tested before the table lookup, since these options have no row and would be refused as
  // unknown. They count only in position 1.
  if (args[1] == "--help" || args[1] == "-h") {
    printHelp(out);
    out.flush();
    return 0;
  }
  if (args[1] == "--version") {
    out << "zonecut " << ZONEFORGE_VERSION << '\n';
    out.flush();
    return 0;
  }
  const CommandEntry* command = findCommand(args[1]);
  if (command == nullptr) {
    return refuseCommandLine(err, "zonecut: unknown command '" + args[1] +
                                      "'\nRun 'zonecut --help' for the list of commands.");
  }
  try {
    // Inside the try block so that too few arguments end like any other command failure: the usage
    // line on err and -1, not kCutterUsageError.
    if (args.size() < command->minPositions) failCutter(kCutterUsage);
    command->run(CutterArguments{args, out, err});
  } catch (const std::exception& failure) {
    // CutterFailure, QORException and the standard exceptions all end the same way.
    out.flush();
    // out was flushed first, so anything the command printed before failing comes ahead of the
    // message when both streams share a terminal.
    err << failure.what() << '\n';
    err.flush();
    // Where the system keeps only the low 8 bits of an exit status, -1 shows up as the 255 that
    // the help text names.
    return -1;
  }
  out.flush();
  return 0;
}
