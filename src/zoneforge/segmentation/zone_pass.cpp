#include "zone_pass.h"

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "QORException.h"
#include "QORImage.h"
#include "QORImageConverter.h"
#include "pagefile/attributes.h"
#include "pagefile/path_text.h"
#include "pagefile/text_file.h"

namespace {

// atoiClamped reads a number as atoi does, clamping values beyond the int range instead of
// overflowing.
int atoiClamped(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > int64_t{INT_MAX} + 1) value = int64_t{INT_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int rectValue(std::u16string_view line, std::u16string_view name) {
  return atoiClamped(narrow(getAttribute(line, name)));
}

std::string describeRect(const ZoneRect& r) {
  return "col=" + formatInt(r.col) + " row=" + formatInt(r.row) + " width=" +
         formatInt(r.width) + " height=" + formatInt(r.height);
}

}  // namespace

ZoneRect readZoneRect(std::u16string_view zoneLine) {
  ZoneRect rect;
  rect.col = rectValue(zoneLine, u"col");
  rect.row = rectValue(zoneLine, u"row");
  rect.width = rectValue(zoneLine, u"width");
  rect.height = rectValue(zoneLine, u"height");
  return rect;
}

QORImage loadPageAsColor(const std::u16string& imagePath) {
  QORImage loaded;
  if (!loaded.qorLoadImage(pathBytes(imagePath)) || !loaded.qorHasImageData()) return QORImage();
  switch (loaded.head.bitsPerPixel) {
    case 1:
      return QORImageConverter::qorBit2Color(loaded);
    case 8:
      return QORImageConverter::qorGray2Color(loaded);
    case 24:
      return loaded;
    default:
      return QORImage();
  }
}

namespace {

// loadOrThrow loads the page with `load` and turns every failure into one message naming it.
template <typename Load>
QORImage loadOrThrow(const std::u16string& imagePath, Load load) {
  const std::string name = pathBytes(imagePath);
  QORImage page;
  try {
    page = load(imagePath);
  } catch (const QORException& e) {
    throw std::runtime_error("cannot read page image: " + name + " (" + e.what() + ")");
  }
  if (!page.qorHasImageData()) {
    throw std::runtime_error("cannot read page image: " + name +
                             " (no pixel data, or a depth other than 1, 8 or 24 bits)");
  }
  return page;
}

QORImage loadAsIs(const std::u16string& imagePath) {
  QORImage loaded;
  if (!loaded.qorLoadImage(pathBytes(imagePath)) || !loaded.qorHasImageData()) return QORImage();
  const int depth = loaded.head.bitsPerPixel;
  return depth == 1 || depth == 8 || depth == 24 ? std::move(loaded) : QORImage();
}

}  // namespace

QORImage loadRequiredPage(const std::u16string& imagePath) {
  return loadOrThrow(imagePath, loadPageAsColor);
}

QORImage loadRequiredPageAsIs(const std::u16string& imagePath) {
  return loadOrThrow(imagePath, loadAsIs);
}

bool zoneInsidePage(const QORImage& page, const ZoneRect& rect) {
  if (!page.qorHasImageData()) return false;
  if (rect.col < 0 || rect.row < 0 || rect.width < 0 || rect.height < 0) return false;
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
  checkZoneInsidePage(page, rect);
  // An empty rectangle has no pixels to copy: its image carries the size and no buffer.
  if (rect.width == 0 || rect.height == 0) {
    return QORImage(rect.width, rect.height, page.head.bitsPerPixel);
  }
  return page.qorSubImage(rect.col, rect.row, rect.width, rect.height);
}

void rewriteTextLineZones(const std::u16string& imagePath, const std::u16string& inputPath,
                          const std::u16string& outputPath, ZoneRewriter& rewriter) {
  const QORImage page = loadPageAsColor(imagePath);
  rewriteTextLineZones(page, inputPath, outputPath, rewriter);
}

void rewriteTextLineZones(const QORImage& page, const std::u16string& inputPath,
                          const std::u16string& outputPath, ZoneRewriter& rewriter) {
  TextFileReader in(inputPath);
  TextFileWriter out(outputPath, kEncodingUtf8);
  if (!out.isOpen()) {
    throw std::runtime_error("cannot create " + pathBytes(outputPath));
  }
  std::u16string line;
  while (in.readLine(line)) {
    if (getAttribute(line, u"yven_type") != u"DL_TEXTLINEGT") {
      out.writeText(line);
      out.writeLineEnd();
      continue;
    }
    for (const std::u16string& replacement : rewriter.rewriteZone(line, page)) {
      out.writeText(replacement);
      out.writeLineEnd();
    }
  }
  out.close();
}
