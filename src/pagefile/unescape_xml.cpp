/*
 * Turns XML escapes back into characters in a single pass. At each ampersand unescapeXml takes the
 * text up to the next semicolon, tries the five names, then characterReference. When neither
 * matches, the ampersand is copied as plain text and the scan goes on right behind it.
 */
#include "pagefile/unescape_xml.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

struct NamedEntity {
  std::u16string_view name;  // between & and ;
  char16_t character;
};
constexpr std::array<NamedEntity, 5> kNamedEntities = {{
    {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}}};

// characterReference reads "#N" or "#xH" (the text between & and ;) as a code point.
std::optional<char32_t> characterReference(std::u16string_view body) {
  if (body.size() < 2 || body[0] != u'#') return std::nullopt;
  // Only a lowercase x marks hexadecimal; "#X41" is read as decimal and fails at the X.
  const bool hex = body[1] == u'x';
  const std::u16string_view digits = body.substr(hex ? 2 : 1);
  // Eight digits at most keep value within 32 bits, since even FFFFFFFF fits. The empty case
  // catches a bare "#x".
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (const char16_t c : digits) {
    uint32_t digit;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (hex && c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (hex && c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * (hex ? 16 : 10) + digit;
  }
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return static_cast<char32_t>(value);
}

}  // namespace

std::u16string unescapeXml(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u'&') {
      const size_t semicolon = text.find(u';', i + 1);
      // Longest form: "#x10FFFF" or "#1114111", 8 code units between & and ;.
      if (semicolon != std::u16string_view::npos && semicolon - i - 1 <= 9) {
        const std::u16string_view body = text.substr(i + 1, semicolon - i - 1);
        bool replaced = false;
        for (const NamedEntity& entity : kNamedEntities) {
          if (body == entity.name) {
            result += entity.character;
            replaced = true;
            break;
          }
        }
        if (!replaced) {
          if (const auto code = characterReference(body)) {
            if (*code > 0xFFFF) {
              const char32_t v = *code - 0x10000;
              result += static_cast<char16_t>(0xD800 + (v >> 10));
              result += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
            } else {
              result += static_cast<char16_t>(*code);
            }
            replaced = true;
          }
        }
        if (replaced) {
          // Continuing behind the semicolon means output is never scanned again, so "&amp;lt;"
          // becomes "&lt;" and not "<".
          i = semicolon + 1;
          continue;
        }
      }
    }
    // Just one unit is copied, so a later escape is still found: "&x&lt;" gives "&x<".
    result += text[i];
    ++i;
  }
  return result;
}
