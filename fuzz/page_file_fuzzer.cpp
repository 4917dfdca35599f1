// Fuzz target: a page file of arbitrary bytes, read the ways the modes read one: line by line
// (byte-order mark and encoding detection, line splitting), as a whole PageDocument (sorted and
// saved again), and through the attribute helpers on every line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input_file.h"
#include "pagefile/attributes.h"
#include "pagefile/page_document.h"
#include "pagefile/path_text.h"
#include "pagefile/text_file.h"
#include "pagefile/zone_line_writer.h"

namespace {

// readLineAttributes reads and changes one line the ways the modes do.
void readLineAttributes(const std::u16string& line) {
  for (std::u16string_view name : {u"yven_type", u"col", u"row", u"width", u"height", u" id=",
                                   u"nextZoneID", u"status", u"contents"}) {
    (void)toInt(narrow(getAttribute(line, name)));
  }
  const std::vector<int> cuts = readIntList(line, u" offsets");
  (void)joinInts(cuts);
  (void)parseInts(narrow(getAttribute(line, u" woffsets")));
  (void)isAsciiText(line);
  (void)escapeXml(getAttribute(line, u"contents"));
  std::u16string changed = line;
  setAttribute(changed, u"col", u"12", false);
  setAttribute(changed, u"status", u"EXTRA", true);
  setAttribute(changed, u" offsets", widen(joinInts(cuts)), false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzInputFile input(data, size, "xml");
  const std::u16string path = decodeArgument(input.path());
  {
    TextFileReader reader(path);
    std::u16string line;
    while (reader.readLine(line)) readLineAttributes(line);
  }
  PageDocument page(path);
  page.sortZonesByRow();
  for (const std::u16string& line : page.zoneLines) readLineAttributes(line);
  const FuzzInputFile output(nullptr, 0, "out.xml");
  page.save(decodeArgument(output.path()));
  return 0;
}
