/*
 * Turns text into integers through one scanner, scanSignedDecimal, which reports what it found,
 * whether it had to clamp and where it stopped. The readers differ only in what they skip
 * beforehand and how they treat those three answers: some clamp or fall back to a default, others
 * give no value. isDigitRun stands apart and only tests characters.
 */
#include "pagefile/int_readers.h"

#include <climits>
#include <string>

namespace {

bool isScanBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
// The range test depends on no locale and leaves out digits of other scripts, such as U+0661.
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::size_t skipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && isScanBlank(static_cast<unsigned char>(text[pos]))) ++pos;
  return pos;
}

}  // namespace

SignedDecimal scanSignedDecimal(std::string_view text, std::size_t pos) {
  SignedDecimal result;
  // With end preset to the start, a sign without a digit, as in "-x", consumes nothing.
  result.end = pos;
  std::size_t i = pos;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !isDigit(static_cast<unsigned char>(text[i]))) return result;
  long long magnitude = 0;
  // The digits are gathered without their sign, so a negative number may reach 2147483648, one
  // more than INT_MAX. INT_MIN is widened before the minus because its negation does not fit an
  // int.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; i < text.size() && isDigit(static_cast<unsigned char>(text[i])); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) {
      // Holding the magnitude at the limit keeps the next multiplication by ten well inside long
      // long, however long the run of digits is.
      magnitude = limit;
      result.clamped = true;
    }
  }
  result.found = true;
  result.value = static_cast<int>(negative ? -magnitude : magnitude);
  result.end = i;
  return result;
}

int toInt(std::string_view text) {
  const SignedDecimal number = scanSignedDecimal(text, skipBlanks(text, 0));
  return number.found ? number.value : -1;
}

int atoiClamped(std::string_view text) {
  // This relies on value staying 0 when no digit is found.
  return scanSignedDecimal(text, skipBlanks(text, 0)).value;
}

bool startsWithNumber(std::string_view text) {
  return scanSignedDecimal(text, skipBlanks(text, 0)).found;
}

std::optional<int> parseWholeNumber(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  const SignedDecimal number = scanSignedDecimal(text, i);
  // "2147483648" is refused here, while toInt gives 2147483647 for it.
  if (!number.found || number.clamped) return std::nullopt;
  i = number.end;
  while (i < text.size() && isBlank(text[i])) ++i;
  // In "12 7" the position stops at the 7, so the text is refused.
  if (i != text.size()) return std::nullopt;
  return number.value;
}

std::optional<int> parseWholeNumber(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char16_t unit : text) {
    if (unit > 0x7F) return std::nullopt;
    bytes += static_cast<char>(unit);
  }
  return parseWholeNumber(std::string_view(bytes));
}

std::optional<int> readRangedInt(std::string_view text, std::size_t& pos) {
  const SignedDecimal number = scanSignedDecimal(text, skipBlanks(text, pos));
  if (!number.found || number.clamped) return std::nullopt;
  pos = number.end;
  return number.value;
}

// The skipping moves pos itself, so after a failure pos stands behind the blanks and dashes,
// unlike in readRangedInt.
std::optional<int> readDashSeparatedNumber(std::u16string_view text, std::size_t& pos) {
  while (pos < text.size() && (isScanBlank(text[pos]) || text[pos] == u'-')) ++pos;
  // The number is ASCII; the first code unit that is not ends it, as any other character does.
  std::string digits;
  for (std::size_t i = pos; i < text.size() && text[i] <= 0x7F; ++i) {
    digits += static_cast<char>(text[i]);
  }
  const SignedDecimal number = scanSignedDecimal(digits);
  if (!number.found || number.clamped) return std::nullopt;
  // The end counts from the start of the copy, hence the addition: in "012-034" with pos 3, the
  // dash moves pos to 4, the copy "034" ends at 3, and pos becomes 7.
  pos += number.end;
  return number.value;
}

bool isDigitRun(std::string_view text) {
  // Without this test the empty text would pass, since the loop finds nothing to refuse.
  if (text.empty()) return false;
  for (char c : text) {
    if (!isDigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool isDigitRun(std::u16string_view text) {
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (!isDigit(c)) return false;
  }
  return true;
}
