#include "driver/finish_output.h"
#include "driver/modes/modes.h"
#include "segmentation/splitword.h"

// modeSplitword reads the optional reading order from argument 5 ("-readorderRL" or
// "-readorderLR"; anything else, or none, numbers nothing), runs the handler into "temp.xml"
// and finishes it into argument 4. A handler error throws past the finishing step, so the named
// output is not created; the dispatcher reports the message.
int modeSplitword(const CommandLine& args) {
  const ReadingOrder order =
      args.count() > 5 ? readingOrderFromArgument(args[5]) : ReadingOrder::None;
  runSplitword(args[2], args[3], kTemporaryOutput, order);
  finishTemporaryOutput(kTemporaryOutput, args[4]);
  return 0;
}
