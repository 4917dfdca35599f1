#include <iostream>

#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "segmentation/paw.h"

// modePaw runs the handler into "temp.xml", with its warnings on standard error, and finishes it
// into argument 4. A handler error (unreadable page image, zone the page cannot hold) throws
// past the finishing step, so the named output is not created; the dispatcher reports the
// message.
int modePaw(const CommandLine& args) {
  runPaw(args[2], args[3], kTemporaryOutput, std::cerr);
  finishTemporaryOutput(kTemporaryOutput, args[4]);
  return 0;
}
