#include <iostream>

#include "driver/modes/modes.h"
#include "driver/settings.h"
#include "pagefile/path_text.h"
#include "pagetools/meta_page.h"

// modeMeta rewrites the header of page file argument 2 into argument 3. An input name without
// writer, document and page numbers stops the mode before any file is written: the identifiers
// would be invented.
int modeMeta(const CommandLine& args) {
  const MetaSettings settings{tablesFolder(), labMarker(), nsMarker()};
  if (!writeMetaPage(args[2], args[3], settings)) {
    std::cerr << "cannot read writer, document and page numbers from the file name "
              << pathBytes(args[2]) << "\n";
    return -1;
  }
  return 0;
}
