#pragma once
// Rectangles on the page and the point lists of PAGE-XML that describe them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pagefile/zone_rect.h"

// PageBox is a rectangle in page-image pixels as a zone gives it: left column, top row, width
// and height. Its outline runs from (col, row) to (col + width, row + height).
struct PageBox {
  int col = 0;
  int row = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PageBox&) const = default;
};

// toPageBox gives the PageBox of a zone's rectangle with the four numbers unchanged. The two
// types read their right and bottom edges differently: a ZoneRect covers columns col ..
// col + width - 1 (col + width is an exclusive edge), while a PageBox's outline runs through
// col + width (an inclusive edge). So the box reaches one column and one row past the zone's
// pixels, as zone lines have always been carried into PAGE-XML outlines.
//   1. Width 0 gives a box of width 0: an outline on column col alone.
//   2. Width 1 gives an outline from col to col + 1.
PageBox toPageBox(const ZoneRect& rect);

// toZoneRect is toPageBox's inverse, the four numbers again unchanged: an outline from col to
// col + width becomes a zone whose pixels end at column col + width - 1.
ZoneRect toZoneRect(const PageBox& box);

// PagePoint is one vertex of a point list.
struct PagePoint {
  long long x = 0;
  long long y = 0;
};

// parsePoints reads a `points` value: "x,y" pairs separated by white space. Numbers may carry a
// sign and a fractional part, which is cut off. It returns nullopt when the text holds no pair,
// or anything but pairs; values beyond a billion are clamped to a billion, so sums stay in range.
std::optional<std::vector<PagePoint>> parsePoints(std::string_view text);

// boundingBox is the smallest PageBox whose outline holds every point; `points` must not be
// empty.
PageBox boundingBox(const std::vector<PagePoint>& points);

// unionBox is the smallest PageBox holding both boxes.
PageBox unionBox(const PageBox& a, const PageBox& b);

// clipBox cuts a box to the pixels of a width x height page, columns 0 to width - 1 and rows 0
// to height - 1; a box wholly outside keeps a width or height of 0 on the nearest edge. Pages of
// size 0 leave the box as it is.
PageBox clipBox(const PageBox& box, int width, int height);

// rectanglePoints writes the box's outline as four points, clockwise from the top left:
// "col,row col+width,row col+width,row+height col,row+height".
std::string rectanglePoints(const PageBox& box);
