/*
 * Reads the whole PAGE document into memory, then writes the page file from it: header, one zone
 * per line, closing tags. The order matters, since reading errors are thrown before the output is
 * opened.
 */
#include "pagexml/from_page_xml.h"

#include <stdexcept>

#include "pagefile/attributes.h"
#include "pagefile/generated_page.h"
#include "pagefile/path_text.h"
#include "pagefile/text_file.h"
#include "pagefile/zone_line_writer.h"
#include "pagefile/zone_polygon.h"
#include "pagexml/page_box.h"
#include "pagexml/page_xml_reader.h"
#include "pagexml/xml_document.h"

void runFromPageXml(const std::u16string& inputPath, const std::u16string& outputPath,
                    const std::u16string& xmlns) {
  const std::string name = pathBytes(inputPath);
  ImportedPage page;
  try {
    const auto bytes = readFileLimited(inputPath, kMaxXmlFileBytes);
    if (!bytes) throw std::runtime_error("cannot be read");
    page = readPageXml(*bytes);
  } catch (const std::runtime_error& e) {
    // Both the unreadable file and the refusals of readPageXml pass through here, so each message
    // gets the input path in front.
    throw std::runtime_error(name + ": " + e.what());
  }

  TextFileWriter out(outputPath, kEncodingUtf8);
  if (!out.isOpen()) throw std::runtime_error("cannot create page file: " + pathBytes(outputPath));
  writeGeneratedPageHeader(out, xmlns, escapeXml(page.imageFilename), page.width, page.height);
  for (const ImportedLine& line : page.lines) {
    const std::u16string polygon = widen(formatZonePoints(line.polygon));
    const std::u16string baseline = widen(formatZonePoints(line.baseline));
    // The optional views point into the local strings `polygon` and `baseline`, which must
    // therefore outlive this call.
    out.writeText(composeTextLineZone(
        toZoneRect(line.box), escapeXml(line.text),
        line.polygon.empty() ? std::nullopt : std::optional<std::u16string_view>(polygon),
        line.baseline.empty() ? std::nullopt : std::optional<std::u16string_view>(baseline)));
  }
  writeGeneratedPageTrailer(out);
  out.close();
}
