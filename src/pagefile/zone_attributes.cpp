/*
 * Lets callers pass an AttributeKey: its needle goes to the text overloads of the same name,
 * except that hasAttribute searches the line itself.
 */
#include "pagefile/zone_attributes.h"

#include "pagefile/attributes.h"

std::u16string getAttribute(std::u16string_view line, AttributeKey key) {
  return getAttribute(line, key.needle);
}

bool hasAttribute(std::u16string_view line, AttributeKey key) {
  // A match at position 0 counts too.
  return line.find(key.needle) != std::u16string_view::npos;
}

void setAttribute(std::u16string& line, AttributeKey key, std::u16string_view value,
                  bool addIfMissing) {
  setAttribute(line, key.needle, value, addIfMissing);
}

std::vector<int> readIntList(std::u16string_view line, AttributeKey key) {
  return readIntList(line, key.needle);
}
