#include "pagexml/xml_text.h"

#include "pagefile/path_text.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool allowedInXml(char16_t unit) {
  if (unit < 0x20) return unit == 0x09 || unit == 0x0A || unit == 0x0D;
  return unit != 0xFFFE && unit != 0xFFFF;
}

}  // namespace

std::string toXmlText(std::u16string_view text) {
  // Once only whole surrogate pairs remain, pathBytes encodes exactly as UTF-8.
  std::u16string clean(text);
  for (size_t i = 0; i < clean.size(); ++i) {
    if (isHighSurrogate(clean[i]) && i + 1 < clean.size() && isLowSurrogate(clean[i + 1])) {
      ++i;
    } else if (isHighSurrogate(clean[i]) || isLowSurrogate(clean[i]) || !allowedInXml(clean[i])) {
      clean[i] = kReplacement;
    }
  }
  return pathBytes(clean);
}

// Well-formed UTF-8 decodes exactly; decodeArgument's byte escapes never occur for it.
std::u16string fromXmlText(std::string_view text) { return decodeArgument(text); }
