// Fuzz target: the PAGE-XML reader of -frompagexml on arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "pagexml/page_xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const ImportedPage page =
        readPageXml(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const ImportedLine& line : page.lines) {
      if (page.width > 0 && page.height > 0 &&
          (line.box.col < 0 || line.box.row < 0 || line.box.col + line.box.width >= page.width ||
           line.box.row + line.box.height >= page.height)) {
        __builtin_trap();  // boxes are clipped to the page
      }
    }
  } catch (const std::runtime_error&) {
    // A refused document is an expected outcome.
  }
  return 0;
}
