#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "driver/run_into_output.h"
#include "segmentation/solopaw.h"

// modeSolopaw runs the handler into "temp.xml" and finishes it into argument 4 (runIntoOutput).
// A handler error (unreadable page image, zone the page cannot hold) leaves the named output
// uncreated; the dispatcher reports the message.
int modeSolopaw(const CommandLine& args) {
  return runIntoOutput(args[4], NoticesOnError::Drop, [&args](Notices& notices) {
    runSolopaw(args[2], args[3], kTemporaryOutput, notices);
  });
}
