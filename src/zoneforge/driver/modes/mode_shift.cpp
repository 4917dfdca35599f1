#include <iostream>

#include "driver/modes/modes.h"
#include "pagefile/attributes.h"
#include "texttools/zone_shift.h"

// modeShift moves the zones of page file argument 2 by arguments 4 (columns) and 5 (rows),
// writes argument 3 and prints the number of lines. An empty offset counts as -1.
int modeShift(const CommandLine& args) {
  const int dx = toInt(narrow(args[4]));
  const int dy = toInt(narrow(args[5]));
  std::cout << shiftZones(args[2], dx, dy, args[3]) << "\n" << std::flush;
  return 0;
}
