#include <iostream>

#include "driver/modes/modes.h"
#include "texttools/indic_digits.h"

// modeIndic writes page file argument 2 with Arabic-Indic digits in its transcriptions to
// argument 3 and prints the number of lines.
int modeIndic(const CommandLine& args) {
  std::cout << toIndicDigits(args[2], args[3]) << "\n" << std::flush;
  return 0;
}
