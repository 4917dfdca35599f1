#include "driver/modes/modes.h"
#include "pagefile/attributes.h"
#include "pagetools/textline.h"

// modeTextline runs with exactly four positions (maxLines 0) or five (maxLines from argument
// 4); any other count does nothing.
int modeTextline(const CommandLine& args) {
  if (args.count() == 4) {
    runTextline(args[2], args[3], 0);
  } else if (args.count() == 5) {
    runTextline(args[2], args[3], toInt(narrow(args[4])));
  }
  return 0;
}
