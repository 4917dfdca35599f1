/*
 * Turns command-line text into integers, angles, corner lists and component options. Integers go
 * through readRangedInt and angles through strtof; text they can't use ends in failCutter, which
 * throws, so callers receive only values that were really read.
 */
#include "cutter_arguments.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "cutter_failure.h"
#include "pagefile/int_readers.h"

int parseIntArgument(const std::string& text, const char* what) {
  size_t pos = 0;
  const std::optional<int> value = readRangedInt(text, pos);
  if (!value) failCutter(std::string("invalid number for ") + what + ": \"" + text + "\"");
  return *value;
}

float parseAngleArgument(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  float value = std::strtof(start, &end);
  // strtof leaves end at start when it converts nothing; an overflowing number such as 1e99 comes
  // back infinite.
  if (end == start || !std::isfinite(value)) {
    failCutter("invalid number for angle: \"" + text + "\"");
  }
  return value;
}

Polygon parseCornerList(const std::string& text) {
  std::vector<int> numbers;
  size_t pos = 0;
  for (;;) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos == text.size()) break;
    // The loop advances only because this call moves pos past the number it reads.
    const std::optional<int> value = readRangedInt(text, pos);
    if (!value) failCutter("invalid corner list: \"" + text + "\"");
    numbers.push_back(*value);
  }
  Polygon corners;
  for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
    corners.push_back({numbers[i], numbers[i + 1]});
  }
  return corners;
}

ComponentOptions parseComponentOptions(const std::vector<std::string>& args) {
  ComponentOptions options;
  const std::string* filterText = nullptr;
  // The step is one, so an option's value is compared as well: "-txt -img a" sets textPath to
  // "-img" and imagePath to "a".
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "-txt") {
      options.textPath = args[i + 1];
    } else if (args[i] == "-img") {
      options.imagePath = args[i + 1];
    } else if (args[i] == "-filter") {
      filterText = &args[i + 1];
    }
  }
  if (filterText != nullptr) options.filter = parseIntArgument(*filterText, "-filter");
  return options;
}
