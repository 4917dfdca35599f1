#pragma once
// Measuring the ink of a grey zone image, and cleaning it of specks first, so that a zone can
// be fitted to what is written in it.

#include "QORShape.h"
#include "pagefile/zone_rect.h"

class QORImage;

// grayZoneImage returns the zone `rect` of a 1-, 8- or 24-bit page as an 8-bit grey image: 1-bit
// black and white become 0 and 255, colour is weighted (299 R + 587 G + 114 B) / 1000. The
// values are those of the page brought to colour first and then to grey, without a colour copy
// of the page.
//   1. A rectangle that zoneInsidePage refuses throws std::runtime_error (cutZoneImage).
//   2. A rectangle of width or height 0 gives an image of that size without pixels.
QORImage grayZoneImage(const QORImage& page, const ZoneRect& rect);

// inkBoundingBox returns the box (relative to the image) of the dark pixels (below 128) of an
// 8-bit grey image; the image is not changed. The box is measured against the least-inked
// column and row rather than against zero: a column whose dark count equals the smallest column
// count is treated as empty, and likewise for rows, so a stroke across the whole width does not
// widen the box and one across the whole height does not make it taller.
//   1. Width or height 0: the box (0, 0, 0, 0).
//   2. No column differs from the smallest count (no dark pixel at all, or the same count in
//      every column), or no row does: the whole image (0, 0, width, height).
//   3. An image that is not 8-bit or has no pixels gives the box of its size, as in 2.
QORRectShape inkBoundingBox(const QORImage& image);

// eraseSpecks whitens, in place, every 8-connected component of ink (0) whose box is at most
// 3 pixels wide and at most 3 pixels tall: its whole box is set to 255.
//   1. Only a binary 8-bit image (every pixel 0 or 255) is touched; a grey or colour scan, where
//      one pixel of any other value is enough, is left as it is, specks included.
//   2. A component of 4 rows or 4 columns is kept whatever its other size.
void eraseSpecks(QORImage& image);
