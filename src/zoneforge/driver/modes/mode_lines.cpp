#include "driver/modes/modes.h"
#include "driver/settings.h"
#include "pagetools/lines/lines_page.h"

// modeLines runs with exactly four positions, IMAGE and OUTPUT.xml; the root's namespace comes
// from ZONEFORGE_XMLNS.
int modeLines(const CommandLine& args) {
  runLines(args[2], args[3], xmlnsUri());
  return 0;
}
