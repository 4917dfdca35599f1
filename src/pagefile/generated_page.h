#pragma once
// The text of a page file made from nothing (by -textline, -frompagexml): the header, one zone
// line per text line (composeTextLineZone), the closing tags.

#include <string>
#include <string_view>

class TextFileWriter;

// writeGeneratedPageHeader writes the declaration, the YVEN root with `xmlns` and version 1.0,
// the DL_DOCUMENT line with `src` as wide text and the DL_PAGE line with `src` narrowed (one byte
// per code unit, as the page line has always been written) and the page size, each ending in
// CR LF. `src` is written as given: a caller whose text may hold XML special characters escapes
// it first.
void writeGeneratedPageHeader(TextFileWriter& out, std::u16string_view xmlns,
                              std::u16string_view src, int width, int height);

// writeGeneratedPageTrailer writes the closing page, document and root tags, without a line end
// after the last one.
void writeGeneratedPageTrailer(TextFileWriter& out);
