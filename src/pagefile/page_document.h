#pragma once
// A page file held as a whole: its lines before, among and after the text-line zones.

#include <string>
#include <string_view>
#include <vector>

// isTextLineZone tells whether a page-file line is a text-line zone: its yven_type value (found
// as getAttribute finds it) is exactly "DL_TEXTLINEGT".
bool isTextLineZone(std::u16string_view line);

// PageDocument is a page file loaded as three lists of lines, stored exactly as read (without
// their line ends, untrimmed), and the page size from its DL_PAGE line. It is a plain value.
// Notes:
//   1. headerLines are the lines before the first zone line, zoneLines every text-line zone
//      (isTextLineZone), trailerLines every other line after the first zone line.
//      A non-zone line between two runs of zone lines therefore moves behind all zone lines
//      when the document is saved.
//   2. A file that ends with a line end gives one final empty line (normally the last entry of
//      trailerLines), so loading and saving adds one empty line at the end.
//   3. A missing or unreadable file gives an empty document, silently.
struct PageDocument {
  // PageDocument makes an empty document with page size 0 x 0.
  PageDocument() = default;
  // PageDocument loads the page file at `path` (a wide path, opened by its original bytes).
  explicit PageDocument(std::u16string_view path);

  // save writes every header, zone and trailer line, each followed by CR LF, to `path` in UTF-8
  // with a byte-order mark, whatever the encoding of the file it was loaded from.
  void save(std::u16string_view path) const;

  // sortZonesByRow orders zoneLines by the integer value of their `row` attribute, ascending;
  // lines with equal rows keep their order, and a line without `row` counts as row -1.
  void sortZonesByRow();

  std::vector<std::u16string> headerLines;
  std::vector<std::u16string> zoneLines;
  std::vector<std::u16string> trailerLines;
  int pageWidth = 0;   // `width` of the DL_PAGE line (a later one wins); 0 without one
  int pageHeight = 0;  // `height` of that line; 0 without one
};
