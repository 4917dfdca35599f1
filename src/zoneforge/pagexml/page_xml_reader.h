#pragma once
// Reading the text lines of a PAGE document.

#include <string>
#include <string_view>
#include <vector>

#include "pagefile/zone_polygon.h"
#include "pagexml/page_box.h"

// ImportedLine is one TextLine: its rectangle on the page, its text, and its outline and
// baseline as the document gives them.
struct ImportedLine {
  PageBox box;
  std::u16string text;  // the first TextEquiv/Unicode, as the document holds it (not escaped)
  PointList polygon;    // the Coords points when checkPolygon accepts them, else empty
  PointList baseline;   // the Baseline points when checkBaseline accepts them, else empty
};

// ImportedPage is what a PAGE document says about its page: the image, its size, and the text
// lines in reading order.
struct ImportedPage {
  std::u16string imageFilename;
  int width = 0;
  int height = 0;
  std::vector<ImportedLine> lines;
};

// readPageXml reads the PAGE document `bytes` (the 2013-07-15, 2017-07-15, 2018-07-15 and
// 2019-07-15 namespaces, with http:// or https://). It throws std::runtime_error saying what is
// wrong (without naming the file) when the bytes are not well-formed XML (see
// parseUntrustedXml), the root is not a PcGts of those namespaces, there is no Page, or the
// Page lacks imageFilename or has an imageWidth or imageHeight that is not a whole number from
// 0 to 1,000,000.
// Notes:
//   1. Every TextLine under the Page counts, however deeply its region is nested.
//   2. Order: regions by the ReadingOrder element when there is one (groups flattened depth
//      first; children of a group by `index` when each has one, else in document order), else
//      by the readingOrder index of their `custom` attribute, else in document order; regions
//      that the order leaves out follow in document order. Lines within a region by their own
//      readingOrder index when they have one, else in document order.
//   3. A line's box is the bounding box of its Coords points (the `points` attribute, or Point
//      children in the oldest form). Without usable Coords it is the box of its Baseline,
//      reaching up three quarters and down one quarter of the mean height of the other lines
//      (of 40 pixels when no line has Coords). Without either the box is empty at 0,0. Boxes are
//      clipped to the page when its size is not 0.
//   4. Line breaks and tabs in a line's text become spaces, so that it stays one zone line.
//   5. A line's Coords and Baseline points are kept as `polygon` and `baseline`, negative
//      values taken as 0; a list that checkPolygon or checkBaseline refuses (on the Page's size)
//      is left out, and the line keeps its rectangle alone. An outline that is an upright
//      rectangle is left out too, and so is a level baseline of a line without outline: they
//      say nothing the rectangle does not, and a page exported by -topagexml comes back byte
//      for byte.
ImportedPage readPageXml(std::string_view bytes);

// isPageNamespace is true for the namespaces readPageXml accepts.
bool isPageNamespace(std::string_view uri);
