#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "driver/print_notices.h"
#include "segmentation/paw.h"

// modePaw runs the handler into "temp.xml", prints its notices (the page-edge warnings) and
// finishes the output into argument 4. A handler error (unreadable page image, zone the page
// cannot hold) throws past the finishing step, so the named output is not created; the
// warnings of the zones before it are still printed, ahead of the message the dispatcher
// reports.
int modePaw(const CommandLine& args) {
  const TempOutputLock lock(kTemporaryOutput);
  Notices notices;
  try {
    runPaw(args[2], args[3], kTemporaryOutput, notices);
  } catch (...) {
    printNotices(notices);
    throw;
  }
  printNotices(notices);
  finishTemporaryOutput(kTemporaryOutput, args[4]);
  return 0;
}
