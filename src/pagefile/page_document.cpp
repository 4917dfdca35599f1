#include "pagefile/page_document.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "pagefile/attributes.h"
#include "pagefile/text_file.h"
#include "pagefile/zone_attributes.h"

bool isTextLineZone(std::u16string_view line) {
  return getAttribute(line, kYvenType) == u"DL_TEXTLINEGT";
}

PageDocument::PageDocument(std::u16string_view path) {
  TextFileReader in(path);
  std::u16string line;
  // A missing or unreadable file leaves the document empty, silently.
  bool more = in.readLine(line);
  while (more) {
    if (getAttribute(line, kYvenType) == u"DL_PAGE") {
      pageWidth = toInt(narrow(getAttribute(line, kWidth)));
      pageHeight = toInt(narrow(getAttribute(line, kHeight)));
    }
    if (isTextLineZone(line)) {
      // A run of zone lines; the line that ends it is stored below without the page-line test.
      do {
        zoneLines.push_back(line);
        more = in.readLine(line);
      } while (more && isTextLineZone(line));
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
  // Ascending by row, equal rows in their previous order: the same order as repeatedly taking
  // the first remaining line with the smallest row, in n log n steps.
  std::vector<std::pair<int, std::u16string>> keyed;
  keyed.reserve(zoneLines.size());
  for (std::u16string& line : zoneLines) {
    const int row = toInt(narrow(getAttribute(line, kRow)));
    keyed.emplace_back(row, std::move(line));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) zoneLines[i] = std::move(keyed[i].second);
}
