#pragma once
// -lines: the page file of the lines found on a handwritten page.

#include <string>
#include <vector>

#include "QORShape.h"

// kMaxLinesPixels is the largest page -lines reads, in pixels (width x height), A4 at 600 dpi
// included. An A4 page at 300 dpi takes under 100 MB in any depth (9 MiB for Group 4, 40 MiB
// for 24 bits, the page's own 26 MB included); a 24-bit page of this size takes more, since
// the page is held in its own depth.
inline constexpr long long kMaxLinesPixels = 40'000'000;

// composePolygonZoneLine gives composeTextLineZone's line for a line with an outline, empty
// contents, its polygon and baseline in the points syntax (formatZonePoints). The rectangle is
// polygonBox of the outline on a page of the given size: col and row its smallest x and y,
// width and height the differences to its largest ones, clipped to the page. `polygon` must not
// be empty.
std::u16string composePolygonZoneLine(const std::vector<QORPoint>& polygon,
                                      const std::vector<QORPoint>& baseline, int pageWidth,
                                      int pageHeight);

// runLines loads the page image (an unreadable page throws "cannot read page image: <path>"),
// refuses a page of more than kMaxLinesPixels pixels ("page too large for -lines: WxH pixels,
// at most 40000000"), finds its lines (findLines) and writes the page file -textline writes,
// with one composePolygonZoneLine per line in reading order. An output that cannot be created
// throws "cannot create page file: <path>". Nothing is written when it throws.
void runLines(const std::u16string& imagePath, const std::u16string& outputPath,
              const std::u16string& xmlns);
