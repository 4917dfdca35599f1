#pragma once
// The commands of zonecut, one function each, run by runCutter.
//
// Adding a command: write `void run<Name>(const CutterArguments&)` in its own file, declare it
// here and give it a row in the table of run_cutter.cpp. A command fails by calling
// failCutter (cutter_failure.h); runCutter turns that into the message and status -1.

#include <ostream>
#include <string>
#include <vector>

// CutterArguments is what a command gets: the arguments as given (position 0 the program
// path, 1 the command word) and the two console streams.
struct CutterArguments {
  const std::vector<std::string>& args;
  std::ostream& out;
  std::ostream& err;
};

// runSplitHtml ("splithtm file"): cuts the file into files of 100 lines, "html/<name>_<k>.html".
void runSplitHtml(const CutterArguments& call);
// runBoxList ("-box image [-filter n] [-txt path]"): the boxes of the larger components, "-1" last.
void runBoxList(const CutterArguments& call);
// runOutlinePolygons ("-poly image [-txt path] [-img path] [-filter n]"): component outlines.
void runOutlinePolygons(const CutterArguments& call);
// runGenbox ("genbox image"): the component count, then every component's box.
void runGenbox(const CutterArguments& call);
// runRectangleCut ("r image out x y width height"): an axis-parallel cut at the page's depth.
void runRectangleCut(const CutterArguments& call);
// runImageCommand is the fallback for every other word: it reads the fill mode, loads the
// image, then runs "o" (rotated rectangle) or "p" (polygon); any other word does nothing.
void runImageCommand(const CutterArguments& call);
