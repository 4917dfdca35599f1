#pragma once
// The rectangle of a zone: read from and written into a zone line, and checked against the
// page image it lies on.

#include <string>
#include <string_view>

class QORImage;

// ZoneRect is a zone's rectangle in page-image pixels, origin at the top-left corner.
struct ZoneRect {
  int col = 0;     // x of the left edge
  int row = 0;     // y of the top edge
  int width = 0;
  int height = 0;
};

// readZoneRect reads "col", "row", "width" and "height" of a zone line, each by atoiClamped:
// leading white space skipped, an optional sign, the decimal digits up to the first other
// character.
//   1. No digits (a missing attribute included) gives 0; "012" gives 12.
//   2. A value beyond the int range is clamped to INT_MIN or INT_MAX instead of overflowing.
ZoneRect readZoneRect(std::u16string_view zoneLine);

// writeZoneRect replaces the values of "col", "row", "width" and "height" of the zone line by
// the rectangle's, in decimal. Only values already present are replaced; every other character
// of the line stays.
void writeZoneRect(std::u16string& zoneLine, const ZoneRect& rect);

// zoneInsidePage tells whether the page image holds pixels and the rectangle lies wholly inside
// it with a non-negative width and height: the rectangles QORImage::qorSubImage accepts.
bool zoneInsidePage(const QORImage& page, const ZoneRect& rect);

// reachesPageEdge tells whether the zone's right edge reaches the page's right edge
// (col + width >= page width) or its bottom edge reaches the bottom edge (row + height >= page
// height), computed in 64 bits. The left and top edges are not looked at.
//   1. A zone ending one pixel before the last column or row does not reach the edge.
//   2. A page without pixels (width and height 0) is reached by every zone of non-negative
//      extent.
bool reachesPageEdge(const QORImage& page, const ZoneRect& rect);

// describeZone gives "zone col=C row=R width=W height=H" (decimal, as formatInt writes) for the
// messages of the modes.
std::string describeZone(const ZoneRect& rect);

// checkZoneInsidePage throws std::runtime_error naming the rectangle and the page size when
// zoneInsidePage refuses the rectangle ("zone outside the page image: col=.. row=.. width=..
// height=.., page W x H"), so a mode can end the run instead of writing a partial page.
void checkZoneInsidePage(const QORImage& page, const ZoneRect& rect);

// cutZoneImage returns the part of the page image under the rectangle, after
// checkZoneInsidePage. A rectangle of width or height 0 gives an image of that size, in the
// page's depth, without pixels.
QORImage cutZoneImage(const QORImage& page, const ZoneRect& rect);
