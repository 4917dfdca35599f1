/*
 * Turns a page file and its page image into a PAGE document on disk. The image supplies the page
 * size and the pixels for the baselines, the page file supplies the zones, and layoutZones and
 * writePageXml do the conversion in between. The output is opened only after all bytes exist in
 * memory, so a failure in an earlier step does not touch it.
 */
#include "pagexml/to_page_xml.h"

#include <cstdio>
#include <stdexcept>

#include "QORImage.h"
#include "QORImageConverter.h"
#include "pagefile/attributes.h"
#include "pagefile/page_document.h"
#include "pagefile/page_image.h"
#include "pagefile/path_text.h"
#include "pagefile/unescape_xml.h"
#include "pagefile/zone_attributes.h"
#include "pagexml/baseline.h"
#include "pagexml/page_xml_writer.h"

namespace {

// loadGrayPage loads the page image as 8-bit grey, or throws naming it.
QORImage loadGrayPage(const std::u16string& imagePath) {
  QORImage page = loadRequiredPageAsIs(imagePath);
  switch (page.head.bitsPerPixel) {
    case 1: return QORImageConverter::qorBit2Byte(page);
    case 24: return QORImageConverter::qorColor2Gray(page);
    default: return page;  // 8 bits: the only other depth loadRequiredPageAsIs hands out
  }
}

// pageSource is the image name the page file gives, unescaped, or empty.
std::u16string pageSource(const PageDocument& document) {
  // The element is the outer loop, so a DL_DOCUMENT name wins even if a DL_PAGE line stands before
  // it. An empty src does not end the search.
  for (const char16_t* element : {u"<DL_DOCUMENT", u"<DL_PAGE"}) {
    for (const std::u16string& line : document.headerLines) {
      if (line.find(element) == std::u16string::npos) continue;
      if (!hasAttribute(line, kSrcExact)) continue;
      const std::u16string src = unescapeXml(getAttribute(line, kSrcExact));
      if (!src.empty()) return src;
    }
  }
  return {};
}

}  // namespace

void runToPageXml(const std::u16string& imagePath, const std::u16string& pagePath,
                  const std::u16string& outputPath, const ToPageXmlSettings& settings) {
  const QORImage gray = loadGrayPage(imagePath);
  // Opening the file once beforehand lets an unreadable page file be reported here with its path,
  // before PageDocument is built from it.
  if (std::FILE* probe = openForReading(pagePath)) {
    std::fclose(probe);
  } else {
    throw std::runtime_error("cannot read page file: " + pathBytes(pagePath));
  }
  const PageDocument document(pagePath);

  PageXmlContent content;
  content.creator = settings.creator;
  content.timestamp = settings.timestamp;
  content.imageFilename = pageSource(document);
  if (content.imageFilename.empty()) content.imageFilename = imagePath;
  content.width = gray.head.width;
  content.height = gray.head.height;
  content.lines = layoutZones(document.zoneLines);
  // writePageXml pairs rows with lines by index, so this loop adds one row per line in the same
  // order.
  for (const LayoutLine& line : content.lines) {
    content.baselineRows.push_back(baselineRow(gray, line.box));
  }
  const std::string bytes = writePageXml(content);

  std::FILE* out = openForWriting(outputPath);
  if (out == nullptr) throw std::runtime_error("cannot create " + pathBytes(outputPath));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose stands first in the condition so that it runs even after a short write. Its result
  // counts too, since buffered bytes may reach the disk only on closing.
  if (std::fclose(out) != 0 || !written) {
    throw std::runtime_error("cannot write " + pathBytes(outputPath));
  }
}
