/*
 * Reads and edits quoted attribute values in single lines by plain searching, without a markup
 * parser, and converts between text and integers. An integer list goes from getAttribute through
 * narrow to parseInts, which shares readInt with toInt. Unreadable input raises no error: a
 * missing attribute reads as empty text and a bad number as -1, which callers cannot tell from a
 * real empty value or a real -1.
 */
#include "pagefile/attributes.h"

#include <climits>

namespace {

constexpr char16_t kQuote = u'"';

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// readInt reads an optional sign and a run of digits at `pos` (white space already skipped).
// It returns false, leaving `pos`, when no digit follows; otherwise the value, clamped to the
// int range, and `pos` just after the digits.
bool readInt(std::string_view text, std::size_t& pos, int& value) {
  std::size_t i = pos;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !isDigit(text[i])) return false;
  long long magnitude = 0;
  // The negative limit is one larger, so INT_MIN itself can be read. Clamping after each digit
  // keeps the next multiplication by ten within long long, however long the run: "99999999999"
  // gives 2147483647.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) magnitude = limit;
  }
  value = static_cast<int>(negative ? -magnitude : magnitude);
  pos = i;
  return true;
}

}  // namespace

std::u16string getAttribute(std::u16string_view line, std::u16string_view name) {
  const std::size_t at = line.find(name);
  if (at == std::u16string_view::npos) return {};
  const std::size_t open = line.find(kQuote, at);
  if (open == std::u16string_view::npos) return {};
  const std::size_t close = line.find(kQuote, open + 1);
  // Without a closing quote the value runs to the end of the line.
  return std::u16string(line.substr(open + 1, close == std::u16string_view::npos
                                                  ? std::u16string_view::npos
                                                  : close - open - 1));
}

void setAttribute(std::u16string& line, std::u16string_view name, std::u16string_view value,
                  bool addIfMissing) {
  const std::size_t at = line.find(name);
  if (at != std::u16string::npos) {
    const std::size_t open = line.find(kQuote, at);
    if (open == std::u16string::npos) return;
    std::size_t close = line.find(kQuote, open + 1);
    if (close == std::u16string::npos) close = line.size();
    line.replace(open + 1, close - open - 1, value);
    return;
  }
  if (!addIfMissing) return;
  // The new attribute goes right after the last quote, which keeps it inside the tag: adding c
  // with value 2 to <a b="1"/> gives <a b="1" c="2"/>. A line without quotes stays unchanged.
  const std::size_t last = line.rfind(kQuote);
  if (last == std::u16string::npos) return;
  std::u16string piece;
  piece.reserve(name.size() + value.size() + 4);
  piece += u' ';
  piece += name;
  piece += u"=\"";
  piece += value;
  piece += kQuote;
  line.insert(last + 1, piece);
}

int toInt(std::string_view text) {
  if (text.empty()) return -1;
  std::size_t pos = 0;
  while (pos < text.size() && isSpace(text[pos])) ++pos;
  int value = -1;
  if (!readInt(text, pos, value)) return -1;
  // Text after the digits is ignored, so "12px" gives 12.
  return value;
}

std::string formatInt(int n) { return std::to_string(n); }

// An empty list gives empty text. readIntList can read the result back, except for entries of -1.
std::string joinInts(const std::vector<int>& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    out += formatInt(list[i]);
  }
  return out;
}

std::vector<int> parseInts(std::string_view text) {
  std::vector<int> out;
  std::size_t pos = 0;
  for (;;) {
    while (pos < text.size() && isSpace(text[pos])) ++pos;
    int value = -1;
    if (pos >= text.size() || !readInt(text, pos, value)) break;
    // A value of -1 is dropped and reading goes on, while the first text that is not a number ends
    // the list: "3 -1 7" gives 3 and 7, "4 x 5" only 4.
    if (value != -1) out.push_back(value);
  }
  return out;
}

std::vector<int> readIntList(std::u16string_view line, std::u16string_view needle) {
  std::string text = narrow(getAttribute(line, needle));
  for (char& c : text) {
    if (c == ',') c = ' ';
  }
  return parseInts(text);
}

std::u16string widen(std::string_view text) {
  std::u16string out(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The sign is extended, so byte 0xE9 becomes 0xFFE9. narrow masks that back to 0xE9, so bytes
    // survive the round trip.
    out[i] = static_cast<char16_t>(static_cast<signed char>(text[i]));
  }
  return out;
}

std::string narrow(std::u16string_view text) {
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i] & 0xFF);
  return out;
}

std::string baseName(std::string_view path) {
  // Both separators are cut in turn, so mixed paths work: "a/b\c" and "a\b/c" both give "c". A
  // path ending in a separator gives empty text.
  const std::size_t backslash = path.rfind('\\');
  if (backslash != std::string_view::npos) path.remove_prefix(backslash + 1);
  const std::size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return std::string(path);
}

bool isAsciiText(std::u16string_view text) {
  for (char16_t u : text) {
    if (u > 0x80) return false;
  }
  return true;
}
