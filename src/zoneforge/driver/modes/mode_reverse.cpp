#include <iostream>

#include "driver/modes/modes.h"
#include "texttools/word_order.h"

// modeReverse rebuilds every line of text file argument 2 into argument 3 and prints the number
// of lines.
int modeReverse(const CommandLine& args) {
  std::cout << reverseWordOrder(args[2], args[3]) << "\n" << std::flush;
  return 0;
}
