#include "driver/modes/modes.h"
#include "driver/settings.h"
#include "pagexml/to_page_xml.h"

// modeTopagexml writes the PAGE document of page file argument 3 over page image argument 2 into
// argument 4. Errors (unreadable image or page file) throw to the dispatcher, writing nothing.
int modeTopagexml(const CommandLine& args) {
  const ToPageXmlSettings settings{std::string("zoneforge ") + ZONEFORGE_VERSION, documentTime()};
  runToPageXml(args[2], args[3], args[4], settings);
  return 0;
}
