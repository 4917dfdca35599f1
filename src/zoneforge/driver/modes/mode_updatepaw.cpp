#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "segmentation/updatepaw.h"

// modeUpdatepaw runs the handler into "temp.xml" and finishes it into argument 4. A handler error
// (unreadable page image, zone the page cannot hold) throws past the finishing step, so the
// named output is not created; the dispatcher reports the message.
int modeUpdatepaw(const CommandLine& args) {
  runUpdatepaw(args[2], args[3], kTemporaryOutput);
  finishTemporaryOutput(kTemporaryOutput, args[4]);
  return 0;
}
