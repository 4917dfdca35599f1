#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "driver/run_into_output.h"
#include "segmentation/refine.h"

// modeRefine runs the handler into "temp.xml" and finishes it into argument 4 (runIntoOutput).
// Any handler error, an image-library one (QORException) included, skips the rest of the page
// and the finishing step, so the named output is not created (an existing one is left as it
// was); the dispatcher reports its message with status 1.
int modeRefine(const CommandLine& args) {
  return runIntoOutput(args[4], NoticesOnError::Drop, [&args](Notices& notices) {
    runRefine(args[2], args[3], kTemporaryOutput, notices);
  });
}
