#pragma once
// Merge of -merge: the lines of a transcription become the contents of a page's text-line zones.

#include <iosfwd>
#include <string>

// mergeTranscription puts the non-empty lines of the text at `textPath` (leading tabs, blanks,
// CR and LF removed, trailing ones kept, then escapeXml) into the `contents` of the zone lines
// of the page at `pagePath`, taken from top to bottom (ascending `row`, ties in file order), and
// saves the page with its zones in that order to `outputPath`.
//   1. When the numbers differ, it writes "Warning : Text line = T XML line = Z" and a line end
//      to `out` and carries on: zones beyond the texts keep their contents, texts beyond the
//      zones are dropped.
//   2. A zone line without `contents` gets the attribute after its last attribute value.
//   3. An unreadable text gives no texts; an unreadable page gives an output holding only the
//      byte-order mark.
//   4. When every zone carries a `polygon` attribute (lines found by -lines), the zones keep
//      their file order, which is their reading order, and are filled in that order.
void mergeTranscription(const std::u16string& textPath, const std::u16string& pagePath,
                        const std::u16string& outputPath, std::ostream& out);
