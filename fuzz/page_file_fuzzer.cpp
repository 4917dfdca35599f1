// Fuzz target: a page file of arbitrary bytes, read the ways the modes read one: line by line
// (byte-order mark and encoding detection, line splitting), as a whole PageDocument (sorted and
// saved again), and through the attribute helpers and the zone outline readers on every line.

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_input_file.h"
#include "pagefile/attributes.h"
#include "pagefile/page_document.h"
#include "pagefile/path_text.h"
#include "pagefile/text_file.h"
#include "pagefile/zone_ink.h"
#include "pagefile/zone_line_writer.h"
#include "pagefile/zone_polygon.h"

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

  // The outline and baseline, on a page of 4000 x 4000, through the geometry the modes use (a
  // window of at most 64 x 64 pixels, so that one input stays quick).
  std::vector<std::string> notices;
  const ZoneGeometry geometry = readZoneGeometry(line, 4000, 4000, &notices);
  copyZoneGeometry(changed, line);
  if (!geometry.hasPolygon()) return;
  ZoneRect box = polygonBox(geometry.polygon, 4000, 4000);
  box.width = std::min(box.width, 64);
  box.height = std::min(box.height, 64);
  (void)polygonRowSpans(geometry.polygon, box);
  (void)cutSegment(geometry.polygon, geometry.baseline, box.col + box.width / 2);
  (void)clipPolygonBetweenCuts(geometry.polygon, geometry.baseline, box.col + 1,
                               box.col + box.width - 1);
  QORImage page(box.col + box.width, box.row + box.height, 1, true);
  if (box.width > 0 && box.height > 0 && box.col < 4000 && box.row < 4000) {
    (void)straightenZone(page, box, geometry);
  }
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
