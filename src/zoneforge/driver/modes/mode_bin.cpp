#include <iostream>

#include "driver/modes/modes.h"
#include "pagefile/attributes.h"
#include "pagetools/binarize_flow.h"

// modeBin binarizes image argument 2 into argument 3: at the fixed threshold argument 4 when it
// is given and at least 1, otherwise at the page's cluster threshold.
int modeBin(const CommandLine& args) {
  const int threshold = args.count() > 4 ? toInt(narrow(args[4])) : 0;
  runBinarizeFlow(BinarizeKind::Bin, args[2], args[3], threshold, std::cout);
  return 0;
}
