#include <iostream>

#include "QORException.h"
#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "segmentation/refine.h"

// modeRefine runs the handler into "temp.xml" and finishes it into argument 4, both under one
// guard for QORException: an image-library error skips the rest of the page and the finishing
// step, so the named output is not created (an existing one is left as it was), and is
// reported with its message on standard error and status 1. Other errors (an unreadable page
// image) reach the dispatcher, which reports them the same way.
int modeRefine(const CommandLine& args) {
  try {
    runRefine(args[2], args[3], kTemporaryOutput);
    finishTemporaryOutput(kTemporaryOutput, args[4]);
  } catch (const QORException& e) {
    std::cerr << e.what() << '\n' << std::flush;
    return 1;
  }
  return 0;
}
