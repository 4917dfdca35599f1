#include "driver/modes/modes.h"
#include "driver/settings.h"
#include "pagefile/attributes.h"
#include "pagetools/textline.h"

// modeTextline runs with exactly four positions (maxLines 0) or five (maxLines from argument
// 4); any other count does nothing. The root's namespace comes from ZONEFORGE_XMLNS.
int modeTextline(const CommandLine& args) {
  if (args.count() == 4) {
    runTextline(args[2], args[3], 0, xmlnsUri());
  } else if (args.count() == 5) {
    runTextline(args[2], args[3], toInt(narrow(args[4])), xmlnsUri());
  }
  return 0;
}
