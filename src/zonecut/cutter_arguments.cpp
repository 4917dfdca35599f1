#include "cutter_arguments.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "cutter_failure.h"

namespace {

// readInt reads one "%d"-style integer at `text`; it returns false when none begins there
// or the value does not fit an int. `next` receives the position after the digits.
bool readInt(const char* text, int& value, const char*& next) {
  char* end = nullptr;
  errno = 0;
  long parsed = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  next = end;
  return true;
}

}  // namespace

int parseIntArgument(const std::string& text, const char* what) {
  int value = 0;
  const char* next = nullptr;
  if (!readInt(text.c_str(), value, next)) {
    failCutter(std::string("invalid number for ") + what + ": \"" + text + "\"");
  }
  return value;
}

float parseAngleArgument(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  float value = std::strtof(start, &end);
  if (end == start || !std::isfinite(value)) {
    failCutter("invalid number for angle: \"" + text + "\"");
  }
  return value;
}

Polygon parseCornerList(const std::string& text) {
  std::vector<int> numbers;
  const char* at = text.c_str();
  for (;;) {
    while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r' || *at == '\v' ||
           *at == '\f') {
      ++at;
    }
    if (*at == '\0') break;
    int value = 0;
    const char* next = nullptr;
    if (!readInt(at, value, next)) failCutter("invalid corner list: \"" + text + "\"");
    numbers.push_back(value);
    at = next;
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
