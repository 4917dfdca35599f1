#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "driver/print_notices.h"
#include "segmentation/refine.h"

// modeRefine runs the handler into "temp.xml", prints its notices (none today) and finishes the
// output into argument 4. Any handler error, an image-library one (QORException) included,
// skips the rest of the page and the finishing step, so the named output is not created (an
// existing one is left as it was); the dispatcher reports its message with status 1.
int modeRefine(const CommandLine& args) {
  const TempOutputLock lock(kTemporaryOutput);
  Notices notices;
  runRefine(args[2], args[3], kTemporaryOutput, notices);
  printNotices(notices);
  finishTemporaryOutput(kTemporaryOutput, args[4]);
  return 0;
}
