#include <iostream>

#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "driver/settings.h"
#include "segmentation/pawcc.h"

// modePawcc runs the handler into "temp.xml" with the alignment-score threshold of the
// settings, prints the handler's lines on standard error and finishes the output into
// argument 4. A handler error throws past the finishing step, so the named output is not
// created; the dispatcher reports the message.
int modePawcc(const CommandLine& args) {
  const TempOutputLock lock(kTemporaryOutput);
  for (const std::string& line : runPawCc(args[2], args[3], kTemporaryOutput, alignThreshold())) {
    std::cerr << line << '\n';
  }
  finishTemporaryOutput(kTemporaryOutput, args[4]);
  return 0;
}
