#include "driver/modes/modes.h"
#include "driver/print_notices.h"
#include "driver/settings.h"
#include "pagetools/meta_page.h"

// modeMeta rewrites the header of page file argument 2 into argument 3. An input name without
// writer, document and page numbers stops the mode before any file is written: the identifiers
// would be invented.
int modeMeta(const CommandLine& args) {
  const MetaSettings settings{tablesFolder(), labMarker(), nsMarker()};
  Notices notices;
  const bool written = writeMetaPage(args[2], args[3], settings, notices);
  printNotices(notices);
  return written ? 0 : -1;
}
