#pragma once
// Writing a PAGE document of the 2019-07-15 schema.

#include <string>
#include <vector>

#include "pagexml/zone_layout.h"

// kPageNamespace is the namespace of the documents written here, the default namespace of the
// document (no prefix).
inline constexpr const char* kPageNamespace =
    "http://schema.primaresearch.org/PAGE/gts/pagecontent/2019-07-15";

// PageXmlContent is everything a written document holds.
struct PageXmlContent {
  std::string creator;    // Metadata/Creator
  std::string timestamp;  // Created and LastChange, ISO 8601 (xs:dateTime)
  std::u16string imageFilename;
  int width = 0;  // of the page image; above 0
  int height = 0;
  std::vector<LayoutLine> lines;     // in reading order
  std::vector<int> baselineRows;     // one per line
};

// writePageXml gives the bytes of the document (UTF-8, with XML declaration, indented), built
// through the XML library. Its shape is the one every reader of the format accepts:
//   1. one TextRegion "r1", a child of Page, holding every TextLine ("l1", "l2", ...), with
//      Coords the union of the line boxes; no region at all for a page without lines;
//   2. the reading order twice: a ReadingOrder with one OrderedGroup naming r1 at index 0, and
//      custom="readingOrder {index:N;}" on the region (0) and on each line (0, 1, ...);
//   3. readingDirection "right-to-left" on the region and on each line whose text holds Arabic;
//   4. each line: Coords (its box), Baseline (two points across the box on its baseline row),
//      its Word elements ("l1w1", ...) each with Coords, Glyph elements ("l1w1g1", ..., with
//      custom="structure {type:paw;}") and one TextEquiv, then exactly one TextEquiv without
//      `index` holding the line's whole text; `conf` on a TextEquiv where a confidence is known;
//   5. every box clipped to the page (columns 0 to width - 1, rows 0 to height - 1) and every
//      child box to its parent's, so no child reaches outside its parent; integer coordinates,
//      four points per rectangle.
//   6. a line or word with a polygon has it as Coords in place of its box, and a line with a
//      baseline has it as Baseline in place of the two estimated points, each point clipped to
//      the page; a child box is still clipped to the parent's box.
std::string writePageXml(const PageXmlContent& content);
