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

// CommandEntry is one row of the command table.
struct CommandEntry {
  std::string_view word;  // compared with position 1 exactly
  size_t minPositions;    // fewer: the usage line and status -1; 0: the command checks itself
  CutterCommand run;
};

constexpr CommandEntry kCommands[] = {
    {"splithtm", 3, runSplitHtml},
    {"-box", 3, runBoxList},
    {"-poly", 3, runOutlinePolygons},
    {"genbox", 3, runGenbox},
    {"r", 0, runRectangleCut},
};

// kImageCommandPositions is what runImageCommand reads before it knows the word: the fill mode
// and the image path.
constexpr size_t kImageCommandPositions = 4;

void dispatch(const CutterArguments& call) {
  if (call.args.size() < 2) failCutter(kCutterUsage);
  for (const CommandEntry& entry : kCommands) {
    if (call.args[1] != entry.word) continue;
    if (call.args.size() < entry.minPositions) failCutter(kCutterUsage);
    entry.run(call);
    return;
  }
  if (call.args.size() < kImageCommandPositions) failCutter(kCutterUsage);
  runImageCommand(call);
}

}  // namespace

int runCutter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    dispatch(CutterArguments{args, out, err});
  } catch (const std::exception& failure) {
    // CutterFailure, QORException and the standard exceptions all end the same way.
    out.flush();
    err << failure.what() << '\n';
    err.flush();
    return -1;
  }
  out.flush();
  return 0;
}
