#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "driver/print_notices.h"
#include "segmentation/solopaw.h"

// modeSolopaw runs the handler into "temp.xml", prints its notices (none today) and finishes it
// into argument 4. A handler error (unreadable page image, zone the page cannot hold) throws past
// the finishing step, so the named output is not created; the dispatcher reports the message.
int modeSolopaw(const CommandLine& args) {
  const TempOutputLock lock(kTemporaryOutput);
  Notices notices;
  runSolopaw(args[2], args[3], kTemporaryOutput, notices);
  printNotices(notices);
  finishTemporaryOutput(kTemporaryOutput, args[4]);
  return 0;
}
