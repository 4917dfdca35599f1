#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "driver/run_into_output.h"
#include "segmentation/paw.h"

// modePaw runs the handler into "temp.xml", prints its notices (the page-edge warnings) and
// finishes the output into argument 4 (runIntoOutput). A handler error (unreadable page image,
// zone the page cannot hold) leaves the named output uncreated; the warnings of the zones
// before it are still printed, ahead of the message the dispatcher reports.
int modePaw(const CommandLine& args) {
  return runIntoOutput(args[4], NoticesOnError::Print, [&args](Notices& notices) {
    runPaw(args[2], args[3], kTemporaryOutput, notices);
  });
}
