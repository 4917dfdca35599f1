#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "driver/run_into_output.h"
#include "driver/settings.h"
#include "segmentation/segwordcc.h"

// modeSegWordCc runs the handler into "temp.xml" with the alignment-score threshold of the
// settings, prints its notices and finishes the output into argument 4 (runIntoOutput). A
// handler error leaves the named output uncreated and its notices unprinted: the run reports
// only the message the dispatcher prints.
int modeSegWordCc(const CommandLine& args) {
  return runIntoOutput(args[4], NoticesOnError::Drop, [&args](Notices& notices) {
    runSegWordCc(args[2], args[3], kTemporaryOutput, notices, alignThreshold());
  });
}
