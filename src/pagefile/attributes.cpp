/*
 * Reads and rewrites page lines as flat text. getAttribute and setAttribute share one search, the
 * name first and then the next pair of double quotes, so both land on the same value when given
 * the same name. readIntList runs that value through narrow and parseInts, and joinInts writes the
 * comma form it can read back.
 */
#include "pagefile/attributes.h"

#include "pagefile/int_readers.h"

namespace {

constexpr char16_t kQuote = u'"';

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::u16string getAttribute(std::u16string_view line, std::u16string_view name) {
  const std::size_t at = line.find(name);
  if (at == std::u16string_view::npos) return {};
  // The quote search starts at the name itself, so a name that contains a double quote would have
  // that one taken as the opening quote.
  const std::size_t open = line.find(kQuote, at);
  if (open == std::u16string_view::npos) return {};
  const std::size_t close = line.find(kQuote, open + 1);
  // For row="12" the quotes stand at 4 and 7, so two units are taken from 5. An opening quote at
  // the very end of the line gives the empty string, since substr may start at the size.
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
  const std::size_t last = line.rfind(kQuote);
  if (last == std::u16string::npos) return;
  std::u16string piece;
  // The 4 counts the blank, the equals sign and the two quotes.
  piece.reserve(name.size() + value.size() + 4);
  piece += u' ';
  piece += name;
  piece += u"=\"";
  piece += value;
  piece += kQuote;
  line.insert(last + 1, piece);
}

std::string formatInt(int n) { return std::to_string(n); }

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
    // The scan skips nothing itself, so the blanks must be passed first. A found number has at
    // least one digit, so pos grows each round and the loop ends.
    const SignedDecimal number = scanSignedDecimal(text, pos);
    if (!number.found) break;
    pos = number.end;
    // "5 -1 7" gives {5, 7}, so an index into the result need not be the index of the token.
    if (number.value != -1) out.push_back(number.value);
  }
  return out;
}

std::vector<int> readIntList(std::u16string_view line, std::u16string_view needle) {
  std::string text = narrow(getAttribute(line, needle));
  // parseInts stops at a comma, so without this step "12,40,77" would give only 12.
  for (char& c : text) {
    if (c == ',') c = ' ';
  }
  return parseInts(text);
}

std::u16string widen(std::string_view text) {
  std::u16string out(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast through signed char makes the result the same whether plain char is signed or not.
    // Byte 0xE9 becomes U+FFE9, and the mask in narrow brings 0xE9 back.
    out[i] = static_cast<char16_t>(static_cast<signed char>(text[i]));
  }
  return out;
}

std::string narrow(std::u16string_view text) {
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i] & 0xFF);
  return out;
}

std::u16string baseName(std::u16string_view path) {
  const std::size_t separator = path.find_last_of(u"/\\");
  return std::u16string(separator == std::u16string_view::npos ? path : path.substr(separator + 1));
}

bool isAsciiText(std::u16string_view text) {
  for (char16_t u : text) {
    if (u > 0x80) return false;
  }
  return true;
}
