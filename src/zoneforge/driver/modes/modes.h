#pragma once
// The mode functions of zoneforge, one file each (modes/mode_<name>.cpp). A mode function
// converts its arguments, prints the mode's messages, applies its own guard, calls its handler
// (and, for the modes that write "temp.xml", finishes the output) and returns the exit status.
//
// Adding a mode: write modes/mode_<name>.cpp, list it in modes/CMakeLists.txt, give it a row in
// mode_table.cpp with its function and help, and describe it in man/zoneforge.1.

#include "driver/command_line.h"

int modePaw(const CommandLine& args);
int modeWord(const CommandLine& args);
int modeSolopaw(const CommandLine& args);
int modeUpdatePaw(const CommandLine& args);
int modeSegWord(const CommandLine& args);
int modePawCc(const CommandLine& args);
int modeSegWordCc(const CommandLine& args);
int modeSplitWord(const CommandLine& args);
int modeShrink(const CommandLine& args);
int modeRefine(const CommandLine& args);
int modeTextline(const CommandLine& args);
int modeLines(const CommandLine& args);
int modeRender(const CommandLine& args);
int modeMeta(const CommandLine& args);
int modeMerge(const CommandLine& args);
int modeVerify(const CommandLine& args);
int modeBin(const CommandLine& args);
int modeNiblack(const CommandLine& args);
int modeKeepline(const CommandLine& args);
int modeFilter(const CommandLine& args);
int modeFix(const CommandLine& args);
int modeReplace(const CommandLine& args);
int modePunc(const CommandLine& args);
int modeDigi(const CommandLine& args);
int modeReverse(const CommandLine& args);
int modeShift(const CommandLine& args);
int modeIndic(const CommandLine& args);
int modeTopagexml(const CommandLine& args);
int modeFrompagexml(const CommandLine& args);
