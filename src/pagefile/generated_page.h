#pragma once
// The text of a page file made from nothing (by -textline, -frompagexml): the header, one zone
// line per text line, the closing tags.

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

// composeGeneratedZoneLine gives the zone line of a generated page with its CR LF:
// <DL_ZONE yven_type="DL_TEXTLINEGT" id="None" col="x" row="y" width="w" height="h" offsets=""
// contents="..." segmentation="word" > </DL_ZONE>. `contents` is inserted as held (escape it
// first); with empty contents the line is composeTextLineZone's, widened.
std::u16string composeGeneratedZoneLine(int col, int row, int width, int height,
                                        std::u16string_view contents);

// composeGeneratedZoneLine with `polygon` and `baseline` (points text, see zone_polygon.h) adds
// ` polygon="..."` and ` baseline="..."` right after `height`, each only when its text is not
// empty; with both empty the line is the one above.
std::u16string composeGeneratedZoneLine(int col, int row, int width, int height,
                                        std::u16string_view contents, std::string_view polygon,
                                        std::string_view baseline);

// writeGeneratedPageTrailer writes the closing page, document and root tags, without a line end
// after the last one.
void writeGeneratedPageTrailer(TextFileWriter& out);
