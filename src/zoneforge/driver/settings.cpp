#include "driver/settings.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "pagefile/path_text.h"

namespace {

// Defaults of the settings. The laboratory marker is matched as plain text inside the comment
// line that the producing laboratory writes at the top of its page files; the namespace marker
// is the URI on the root element of such files. The namespace URI that -textline writes is the
// same URI, so that -meta recognises generated pages too. The .invalid domain can never resolve.
constexpr const char* kDefaultTables = "tables";
constexpr const char16_t* kDefaultLabMarker = u"Produced by the page imaging laboratory";
constexpr const char16_t* kDefaultXmlns = u"http://zoneforge.invalid/yven/1.0";
constexpr double kDefaultAlignThreshold = 0.4;

// environment returns the value of `name`, or nullptr when it is unset or empty.
const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? value : nullptr;
}

// wideSetting decodes an environment value as a command-line argument is decoded (UTF-8,
// stray bytes kept), or returns the default.
std::u16string wideSetting(const char* name, const char16_t* fallback) {
  const char* value = environment(name);
  return value != nullptr ? decodeArgument(value) : std::u16string(fallback);
}

}  // namespace

std::string tablesFolder() {
  const char* value = environment("ZONEFORGE_TABLES");
  return value != nullptr ? value : kDefaultTables;
}

std::u16string labMarker() { return wideSetting("ZONEFORGE_LAB_MARKER", kDefaultLabMarker); }
std::u16string nsMarker() { return wideSetting("ZONEFORGE_NS_MARKER", kDefaultXmlns); }
std::u16string xmlnsUri() { return wideSetting("ZONEFORGE_XMLNS", kDefaultXmlns); }

std::string documentTime() {
  std::time_t seconds = std::time(nullptr);
  if (const char* value = environment("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long given = std::strtoll(value, &end, 10);
    if (*end == '\0' && given >= 0 && value[0] != '-') seconds = static_cast<std::time_t>(given);
  }
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

double alignThreshold() {
  const char* value = environment("ZONEFORGE_ALIGN_THRESHOLD");
  if (value == nullptr) return kDefaultAlignThreshold;
  char* end = nullptr;
  const double threshold = std::strtod(value, &end);
  if (*end != '\0' || !std::isfinite(threshold) || threshold < 0.0 || threshold > 1.0) {
    return kDefaultAlignThreshold;
  }
  return threshold;
}
