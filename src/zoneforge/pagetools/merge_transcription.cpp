/*
 * Pairs the non-blank lines of a transcription with the text-line zones of a page by index and
 * stores each as its zone's contents. readTexts strips and escapes the text first, so the count
 * compared with the zones is that of usable lines. The zone order is settled before the pairing,
 * and the page is saved once, at the end.
 */
#include "merge_transcription.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "pagefile/attributes.h"
#include "pagefile/page_document.h"
#include "pagefile/text_lines.h"
#include "pagefile/zone_attributes.h"
#include "pagefile/zone_line_writer.h"

namespace {

bool isLeadingSpace(char16_t c) { return c == u'\t' || c == u' ' || c == u'\r' || c == u'\n'; }

std::vector<std::u16string> readTexts(const std::u16string& textPath) {
  std::vector<std::u16string> texts;
  for (const auto& line : readTextLines(textPath)) {
    size_t start = 0;
    while (start < line.size() && isLeadingSpace(line[start])) ++start;
    // A blank line takes no index, so it doesn't shift the pairing: "a", "", "b" fill zones 0 and
    // 1.
    if (start == line.size()) continue;
    texts.push_back(escapeXml(std::u16string_view(line).substr(start)));
  }
  return texts;
}

}  // namespace

void mergeTranscription(const std::u16string& textPath, const std::u16string& pagePath,
                        const std::u16string& outputPath, std::ostream& out) {
  const std::vector<std::u16string> texts = readTexts(textPath);
  PageDocument page(pagePath);
  if (texts.size() != page.zoneLines.size()) {
    out << "Warning : Text line = " << texts.size() << " XML line = " << page.zoneLines.size()
        << "\n";
  }
  // Zones that all carry an outline (-lines, -frompagexml) are already in reading order, which
  // for side notes and turned blocks is not the order of their rows.
  const bool outlined =
      !page.zoneLines.empty() &&
      std::all_of(page.zoneLines.begin(), page.zoneLines.end(), [](const std::u16string& line) {
        return hasAttribute(line, kPolygonExact);
      });
  // Sorting must come before the loop, which pairs by index. A single zone without an outline is
  // enough to have the whole page sorted.
  if (!outlined) page.sortZonesByRow();
  const size_t count = std::min(texts.size(), page.zoneLines.size());
  for (size_t i = 0; i < count; ++i) setAttribute(page.zoneLines[i], kContents, texts[i], true);
  page.save(outputPath);
}
