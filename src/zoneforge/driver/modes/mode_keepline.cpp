#include <iostream>

#include "driver/modes/modes.h"
#include "pagetools/binarize_flow.h"

// modeKeepline binarizes image argument 2 into argument 3 at a cluster threshold set nearer
// the bright level than -bin's, so that pale strokes stay black. Further arguments are ignored.
int modeKeepline(const CommandLine& args) {
  runBinarizeFlow(BinarizeKind::Keepline, args[2], args[3], 0, std::cout);
  return 0;
}
