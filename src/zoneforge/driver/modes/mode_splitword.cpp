#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "driver/run_into_output.h"
#include "segmentation/splitword.h"

// modeSplitWord reads the optional reading order from argument 5 ("-readorderRL" or
// "-readorderLR"; anything else, or none, numbers nothing), runs the handler into "temp.xml"
// and finishes it into argument 4 (runIntoOutput). A handler error leaves the named output
// uncreated; the dispatcher reports the message.
int modeSplitWord(const CommandLine& args) {
  const ReadingOrder order =
      args.count() > 5 ? readingOrderFromArgument(args[5]) : ReadingOrder::None;
  return runIntoOutput(args[4], NoticesOnError::Drop, [&args, order](Notices& notices) {
    runSplitWord(args[2], args[3], kTemporaryOutput, notices, order);
  });
}
