#include "driver/modes/modes.h"
#include "driver/settings.h"
#include "pagexml/from_page_xml.h"

// modeFrompagexml writes the page file of PAGE document argument 2 into argument 3, with the
// namespace -textline writes. A refused document throws to the dispatcher, writing nothing.
int modeFrompagexml(const CommandLine& args) {
  runFromPageXml(args[2], args[3], xmlnsUri());
  return 0;
}
