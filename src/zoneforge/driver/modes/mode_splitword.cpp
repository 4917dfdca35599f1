#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "driver/print_notices.h"
#include "segmentation/splitword.h"

// modeSplitWord reads the optional reading order from argument 5 ("-readorderRL" or "-readorderLR";
// anything else, or none, numbers nothing), runs the handler into "temp.xml", prints its notices
// (none today) and finishes it into argument 4. A handler error throws past the finishing step, so
// the named output is not created; the dispatcher reports the message.
int modeSplitWord(const CommandLine& args) {
  const ReadingOrder order =
      args.count() > 5 ? readingOrderFromArgument(args[5]) : ReadingOrder::None;
  const TempOutputLock lock(kTemporaryOutput);
  Notices notices;
  runSplitWord(args[2], args[3], kTemporaryOutput, notices, order);
  printNotices(notices);
  finishTemporaryOutput(kTemporaryOutput, args[4]);
  return 0;
}
