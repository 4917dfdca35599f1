#include "pagefile/page_document.h"

#include <cstddef>

#include "pagefile/attributes.h"
#include "pagefile/text_file.h"

namespace {

bool isZoneLine(const std::u16string& line) {
  return getAttribute(line, u"yven_type") == u"DL_TEXTLINEGT";
}

}  // namespace

PageDocument::PageDocument(std::u16string_view path) {
  TextFileReader in(path);
  std::u16string line;
  // A missing or unreadable file leaves the document empty, silently.
  bool more = in.readLine(line);
  while (more) {
    if (getAttribute(line, u"yven_type") == u"DL_PAGE") {
      pageWidth = toInt(narrow(getAttribute(line, u"width")));
      pageHeight = toInt(narrow(getAttribute(line, u"height")));
    }
    if (isZoneLine(line)) {
      // A run of zone lines; the line that ends it is stored below without the page-line test.
      do {
        zoneLines.push_back(line);
        more = in.readLine(line);
      } while (more && isZoneLine(line));
      if (!more) break;
    }
    (zoneLines.empty() ? headerLines : trailerLines).push_back(line);
    more = in.readLine(line);
  }
}

void PageDocument::save(std::u16string_view path) const {
  TextFileWriter out(path, kEncodingUtf8);
  for (const auto* lines : {&headerLines, &zoneLines, &trailerLines}) {
    for (const std::u16string& line : *lines) {
      out.writeText(line);
      out.writeLineEnd();
    }
  }
  out.close();
}

void PageDocument::sortZonesByRow() {
  // A stable selection: repeatedly take the first remaining line with the smallest row.
  const std::size_t n = zoneLines.size();
  std::vector<int> rows(n);
  for (std::size_t i = 0; i < n; ++i) rows[i] = toInt(narrow(getAttribute(zoneLines[i], u"row")));
  std::vector<bool> taken(n, false);
  std::vector<std::u16string> sorted;
  sorted.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t best = n;
    for (std::size_t i = 0; i < n; ++i) {
      if (!taken[i] && (best == n || rows[i] < rows[best])) best = i;
    }
    taken[best] = true;
    sorted.push_back(std::move(zoneLines[best]));
  }
  zoneLines = std::move(sorted);
}
