#pragma once
// The commands of zonecut, one function each, run by runCutter.
//
// Adding a command: write `void run<Name>(const CutterArguments&)` in its own file, declare it
// here, give it a row (with its help) in the table of run_cutter.cpp and describe it in
// man/zonecut.1. A command fails by calling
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
// runImageCommand runs "o" (rotated rectangle) and "p" (polygon): it reads the fill mode and
// loads the image, then runs the cut that the word names.
void runImageCommand(const CutterArguments& call);
