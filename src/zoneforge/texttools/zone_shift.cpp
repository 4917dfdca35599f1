#include "zone_shift.h"

#include <vector>

#include "pagefile/attributes.h"
#include "pagefile/text_lines.h"
#include "pagefile/zone_attributes.h"

namespace {

// shiftValue moves one coordinate attribute of the line; a line without it stays as it is.
void shiftValue(std::u16string& line, AttributeKey key, int delta) {
  const long long moved = static_cast<long long>(toInt(narrow(getAttribute(line, key)))) + delta;
  setAttribute(line, key, widen(std::to_string(moved)), false);
}

}  // namespace

int shiftZones(const std::u16string& inputPath, int dx, int dy, const std::u16string& outputPath) {
  std::vector<std::u16string> lines = readTextLines(inputPath);
  for (auto& line : lines) {
    shiftValue(line, kCol, dx);
    shiftValue(line, kRow, dy);
  }
  writeTextLines(outputPath, lines);
  return static_cast<int>(lines.size());
}
