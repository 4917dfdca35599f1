#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "driver/print_notices.h"
#include "segmentation/shrink.h"

// modeShrink runs the handler into "temp.xml", prints its notices (none today) and finishes it into
// argument 4. A handler error (unreadable page image, zone with a negative position or size) throws
// past the finishing step, so the named output is not created; the dispatcher reports the message.
int modeShrink(const CommandLine& args) {
  const TempOutputLock lock(kTemporaryOutput);
  Notices notices;
  runShrink(args[2], args[3], kTemporaryOutput, notices);
  printNotices(notices);
  finishTemporaryOutput(kTemporaryOutput, args[4]);
  return 0;
}
