/*
 * Parses PAGE point lists and does the arithmetic on page boxes, whose right and bottom edges are
 * col + width and row + height. Parsed coordinates are held to a billion either way, and edge sums
 * are formed in 64 bits before any narrowing to int.
 */
#include "pagexml/page_box.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// Two coordinates within this limit differ by at most 2000000000, which still fits an int, so
// boundingBox can narrow its width and height.
constexpr long long kCoordinateLimit = 1000000000;

// readNumber reads an optionally signed integer with an optional fractional part at `pos`.
std::optional<long long> readNumber(std::string_view text, size_t& pos) {
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  const size_t start = pos;
  long long value = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    // Clamping after each digit keeps the product in range however many digits follow.
    value = std::min(value * 10 + (text[pos] - '0'), kCoordinateLimit);
    ++pos;
  }
  bool digits = pos > start;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    const size_t fraction = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    // Digits on either side of the point are enough: ".5" reads as 0 and "5." as 5, but "." alone
    // is refused.
    digits = digits || pos > fraction;
  }
  if (!digits) return std::nullopt;
  // The fraction is cut toward zero, so "-3.7" gives -3.
  return negative ? -value : value;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

PageBox toPageBox(const ZoneRect& rect) {
  return {rect.col, rect.row, rect.width, rect.height};
}

ZoneRect toZoneRect(const PageBox& box) { return {box.col, box.row, box.width, box.height}; }

std::optional<std::vector<PagePoint>> parsePoints(std::string_view text) {
  std::vector<PagePoint> points;
  size_t pos = 0;
  while (true) {
    while (pos < text.size() && isSpace(text[pos])) ++pos;
    if (pos == text.size()) break;
    const auto x = readNumber(text, pos);
    // The comma must follow x at once, so "10 ,20" is refused, and one bad pair rejects the whole
    // list.
    if (!x || pos >= text.size() || text[pos] != ',') return std::nullopt;
    ++pos;
    const auto y = readNumber(text, pos);
    if (!y || (pos < text.size() && !isSpace(text[pos]))) return std::nullopt;
    points.push_back({*x, *y});
  }
  if (points.empty()) return std::nullopt;
  return points;
}

PageBox boundingBox(const std::vector<PagePoint>& points) {
  long long left = points.front().x, right = left, top = points.front().y, bottom = top;
  for (const PagePoint& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

PageBox unionBox(const PageBox& a, const PageBox& b) {
  const long long left = std::min(a.col, b.col);
  const long long top = std::min(a.row, b.row);
  const long long right = std::max<long long>(1LL * a.col + a.width, 1LL * b.col + b.width);
  const long long bottom = std::max<long long>(1LL * a.row + a.height, 1LL * b.row + b.height);
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

PageBox clipBox(const PageBox& box, int width, int height) {
  // This return also keeps the upper bound of std::clamp from falling below 0, which that function
  // does not allow.
  if (width <= 0 || height <= 0) return box;
  const auto clamp = [](long long v, int last) {
    return static_cast<int>(std::clamp<long long>(v, 0, last));
  };
  const int left = clamp(box.col, width - 1);
  // Each edge is clamped by itself. On a page 100 wide, col 90 with width 30 has its right edge
  // moved from 120 to 99 and becomes width 9; col 150 with width 10 has both edges at 99 and
  // becomes width 0. A negative width counts as 0.
  const int right = clamp(1LL * box.col + std::max(box.width, 0), width - 1);
  const int top = clamp(box.row, height - 1);
  const int bottom = clamp(1LL * box.row + std::max(box.height, 0), height - 1);
  return {left, top, right - left, bottom - top};
}

std::string rectanglePoints(const PageBox& box) {
  const std::string left = std::to_string(box.col);
  const std::string right = std::to_string(1LL * box.col + box.width);
  const std::string top = std::to_string(box.row);
  const std::string bottom = std::to_string(1LL * box.row + box.height);
  return left + "," + top + " " + right + "," + top + " " + right + "," + bottom + " " + left +
         "," + bottom;
}
