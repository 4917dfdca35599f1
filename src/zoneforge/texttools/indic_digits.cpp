/*
 * Rewrites the ASCII digits in the transcriptions of a page file, which is read whole before the
 * output is written.
 */
#include "indic_digits.h"

#include <vector>

#include "pagefile/attributes.h"
#include "pagefile/text_lines.h"
#include "pagefile/zone_attributes.h"

std::u16string indicDigitsOf(std::u16string_view text) {
  std::u16string result(text);
  for (char16_t& c : result) {
    // The two digit ranges lie 0x0630 apart: '7' is 0x0037 and becomes 0x0667.
    if (c >= u'0' && c <= u'9') c = static_cast<char16_t>(c + 0x0630);
  }
  return result;
}

int toIndicDigits(const std::u16string& inputPath, const std::u16string& outputPath) {
  std::vector<std::u16string> lines = readTextLines(inputPath);
  for (auto& line : lines) {
    setAttribute(line, kContents, indicDigitsOf(getAttribute(line, kContents)), false);
  }
  writeTextLines(outputPath, lines);
  return static_cast<int>(lines.size());
}
