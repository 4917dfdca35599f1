#pragma once
// The pass shared by the text-line alignment and geometry modes: prepare the page image once,
// stream the page file, hand every text-line zone to the mode's rewriter, copy every other line.

#include <string>
#include <string_view>
#include <vector>

class QORImage;

// ZoneRect is a zone's rectangle in page-image pixels, origin at the top-left corner.
struct ZoneRect {
  int col = 0;     // x of the left edge
  int row = 0;     // y of the top edge
  int width = 0;
  int height = 0;
};

// readZoneRect reads "col", "row", "width" and "height" of a zone line, each by the rule of
// atoi: leading white space skipped, an optional sign, the decimal digits up to the first other
// character.
//   1. No digits (a missing attribute included) gives 0; "012" gives 12.
//   2. A value beyond the int range is clamped to INT_MIN or INT_MAX instead of overflowing.
ZoneRect readZoneRect(std::u16string_view zoneLine);

// loadPageAsColor loads the image file at `imagePath` (opened by its own bytes) and brings it to
// 24 bits: 1-bit and 8-bit pages are converted, a 24-bit page is taken as it is. The result is
// empty (width and height 0, no pixels) when the file cannot be read, has no pixel data or has
// any other depth. A reader may throw QORException on a damaged file.
QORImage loadPageAsColor(const std::u16string& imagePath);

// loadRequiredPage is loadPageAsColor for the modes that cannot work without a page: it throws
// std::runtime_error naming the image ("cannot read page image: <path>", with the reader's own
// message when it threw) instead of returning an empty image.
QORImage loadRequiredPage(const std::u16string& imagePath);

// loadRequiredPageAsIs is loadRequiredPage without the conversion: the page in its own depth,
// 1, 8 or 24 bits, for modes that only read zone pixels (a 1-bit page stays about 1 MB instead
// of a 26 MB colour copy). It throws in the same cases with the same message.
QORImage loadRequiredPageAsIs(const std::u16string& imagePath);

// zoneInsidePage tells whether the page image holds pixels and the rectangle lies wholly inside
// it with a non-negative width and height: the rectangles QORImage::qorSubImage accepts.
bool zoneInsidePage(const QORImage& page, const ZoneRect& rect);

// checkZoneInsidePage throws std::runtime_error naming the rectangle and the page size when
// zoneInsidePage refuses the rectangle ("zone outside the page image: col=.. row=.. width=..
// height=.., page W x H"), so a mode can end the run instead of writing a partial page.
void checkZoneInsidePage(const QORImage& page, const ZoneRect& rect);

// cutZoneImage returns the part of the page image under the rectangle, after
// checkZoneInsidePage.
QORImage cutZoneImage(const QORImage& page, const ZoneRect& rect);

// ZoneRewriter is what a mode supplies to the pass: the lines that replace one text-line zone.
class ZoneRewriter {
 public:
  virtual ~ZoneRewriter() = default;
  // rewriteZone returns the lines written in place of `zoneLine`, in order: one for a rewritten
  // zone, several for a zone split into pieces, none to drop the zone. `page` is the page image
  // the pass was given: 24-bit from loadPageAsColor (empty when it could not be prepared and the
  // mode allows that), or the page as decoded for modes that read it so.
  // An exception leaves the pass; the output then holds only the lines before this zone.
  virtual std::vector<std::u16string> rewriteZone(const std::u16string& zoneLine,
                                                  const QORImage& page) = 0;
};

// rewriteTextLineZones prepares the page image with loadPageAsColor and runs the pass below.
// An unreadable page gives an empty image; the rewriter decides what that means.
void rewriteTextLineZones(const std::u16string& imagePath, const std::u16string& inputPath,
                          const std::u16string& outputPath, ZoneRewriter& rewriter);

// rewriteTextLineZones (prepared page) reads the input page file line by line and writes the
// output in UTF-8 with byte-order mark and CR LF line ends: a line whose "yven_type" is
// "DL_TEXTLINEGT" is replaced by what the rewriter returns, every other line is copied. Lines
// keep their order. Nothing is printed. An output file that cannot be created throws
// std::runtime_error naming it, so no run reports success over a missing result.
void rewriteTextLineZones(const QORImage& page, const std::u16string& inputPath,
                          const std::u16string& outputPath, ZoneRewriter& rewriter);
