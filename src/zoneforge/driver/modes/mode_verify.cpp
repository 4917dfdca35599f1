#include <exception>
#include <iostream>

#include "driver/modes/modes.h"
#include "pagetools/verify_reading_order.h"

// modeVerify checks word page argument 2 against source text argument 3 and then prints "-1".
// It checks its own positions, and any error of the check ends it with the message on standard
// error and status 0.
int modeVerify(const CommandLine& args) {
  if (args.count() < 4) {
    std::cout << "usage: -verify words.xml source.txt" << std::flush;
    return 0;
  }
  try {
    verifyReadingOrder(args[2], args[3], std::cout);
    std::cout << "-1\n" << std::flush;
  } catch (const std::exception& e) {
    std::cout << std::flush;
    std::cerr << e.what() << "\n" << std::flush;
  }
  return 0;
}
