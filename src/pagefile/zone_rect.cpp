/*
 * Moves a zone's rectangle between the text attributes of a zone line and ZoneRect, and tests it
 * against a page image. Reading takes whatever numbers the line holds, so a rectangle may be
 * negative or huge until zoneInsidePage has accepted it. cutZoneImage relies on
 * checkZoneInsidePage, which turns a refusal into an exception, before it copies pixels.
 */
#include "pagefile/zone_rect.h"

#include <cstdint>
#include <stdexcept>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "pagefile/int_readers.h"
#include "pagefile/zone_attributes.h"

namespace {

int rectValue(std::u16string_view line, AttributeKey key) {
  return atoiClamped(narrow(getAttribute(line, key)));
}

std::string describeRect(const ZoneRect& r) {
  return "col=" + formatInt(r.col) + " row=" + formatInt(r.row) + " width=" +
         formatInt(r.width) + " height=" + formatInt(r.height);
}

}  // namespace

ZoneRect readZoneRect(std::u16string_view zoneLine) {
  ZoneRect rect;
  rect.col = rectValue(zoneLine, kCol);
  rect.row = rectValue(zoneLine, kRow);
  rect.width = rectValue(zoneLine, kWidth);
  rect.height = rectValue(zoneLine, kHeight);
  return rect;
}

void writeZoneRect(std::u16string& zoneLine, const ZoneRect& rect) {
  setAttribute(zoneLine, kCol, widen(formatInt(rect.col)), false);
  setAttribute(zoneLine, kRow, widen(formatInt(rect.row)), false);
  setAttribute(zoneLine, kWidth, widen(formatInt(rect.width)), false);
  setAttribute(zoneLine, kHeight, widen(formatInt(rect.height)), false);
}

bool reachesPageEdge(const QORImage& page, const ZoneRect& rect) {
  // Widening comes before the addition: col 2147483647 plus width 1 gives 2147483648, where an int
  // sum would overflow.
  return int64_t{rect.col} + rect.width >= page.head.width ||
         int64_t{rect.row} + rect.height >= page.head.height;
}

std::string describeZone(const ZoneRect& rect) { return "zone " + describeRect(rect); }

bool zoneInsidePage(const QORImage& page, const ZoneRect& rect) {
  if (!page.qorHasImageData()) return false;
  // The sums below can't catch this: col -5 with width 10 ends at 5 and would pass.
  if (rect.col < 0 || rect.row < 0 || rect.width < 0 || rect.height < 0) return false;
  // Ending exactly on the edge is allowed: on a page 100 wide, col 90 with width 10 fits and col
  // 91 does not.
  return int64_t{rect.col} + rect.width <= page.head.width &&
         int64_t{rect.row} + rect.height <= page.head.height;
}

void checkZoneInsidePage(const QORImage& page, const ZoneRect& rect) {
  if (!zoneInsidePage(page, rect)) {
    throw std::runtime_error("zone outside the page image: " + describeRect(rect) +
                             ", page " + formatInt(page.head.width) + " x " +
                             formatInt(page.head.height));
  }
}

QORImage cutZoneImage(const QORImage& page, const ZoneRect& rect) {
  // Runs before the empty case, so an empty rectangle beyond the page throws too.
  checkZoneInsidePage(page, rect);
  // An empty rectangle has no pixels to copy: its image carries the size and no buffer.
  if (rect.width == 0 || rect.height == 0) {
    return QORImage(rect.width, rect.height, page.head.bitsPerPixel);
  }
  return page.qorSubImage(rect.col, rect.row, rect.width, rect.height);
}
