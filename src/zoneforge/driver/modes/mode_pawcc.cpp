#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "driver/print_notices.h"
#include "driver/settings.h"
#include "segmentation/pawcc.h"

// modePawCc runs the handler into "temp.xml" with the alignment-score threshold of the
// settings, prints its notices and finishes the output into argument 4. A handler error throws
// past the finishing step, so the named output is not created, and past the printing, so the
// run reports only the message the dispatcher prints.
int modePawCc(const CommandLine& args) {
  const TempOutputLock lock(kTemporaryOutput);
  Notices notices;
  runPawCc(args[2], args[3], kTemporaryOutput, notices, alignThreshold());
  printNotices(notices);
  finishTemporaryOutput(kTemporaryOutput, args[4]);
  return 0;
}
