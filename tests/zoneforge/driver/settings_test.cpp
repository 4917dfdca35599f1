/*
 * Checks how the settings functions turn ZONEFORGE environment variables into values, and which
 * defaults they fall back to. The tests set or clear the variables through EnvironmentGuard
 * objects, call the getters while the guards are alive, and let the guards put the old values back
 * at the end of the scope. The getters must therefore follow the environment from call to call,
 * since a value cached by one case would spoil the next.
 */
#include "driver/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// EnvironmentGuard sets or clears one variable and restores it afterwards.
class EnvironmentGuard {
 public:
  EnvironmentGuard(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because the pointer from getenv may no longer
    // hold it after setenv or unsetenv. hadOld_ keeps a variable that was set but empty apart from
    // one that was unset.
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentGuard() {
    if (hadOld_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the string literals used here
  // do.
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace

TEST(Settings, DefaultsWhenUnsetOrEmpty) {
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(value == nullptr ? "unset" : "empty");
    EnvironmentGuard tables("ZONEFORGE_TABLES", value);
    EnvironmentGuard lab("ZONEFORGE_LAB_MARKER", value);
    EnvironmentGuard ns("ZONEFORGE_NS_MARKER", value);
    EnvironmentGuard xmlns("ZONEFORGE_XMLNS", value);
    EXPECT_EQ(tablesFolder(), "tables");
    EXPECT_EQ(labMarker(), u"Produced by the page imaging laboratory");
    EXPECT_EQ(xmlnsUri(), u"http://zoneforge.invalid/yven/1.0");
    EXPECT_EQ(nsMarker(), xmlnsUri());  // generated pages are recognised by -meta
  }
}

TEST(Settings, EnvironmentOverrides) {
  EnvironmentGuard tables("ZONEFORGE_TABLES", "/data/\xD8\xAC tables");
  EnvironmentGuard lab("ZONEFORGE_LAB_MARKER", "Lab \xD8\xA7");
  EnvironmentGuard ns("ZONEFORGE_NS_MARKER", "urn:x:\xFF");
  EnvironmentGuard xmlns("ZONEFORGE_XMLNS", "http://example.org/ns");
  EXPECT_EQ(tablesFolder(), "/data/\xD8\xAC tables");
  EXPECT_EQ(labMarker(), u"Lab \u0627");
  EXPECT_EQ(nsMarker(), u"urn:x:\xDCFF");  // stray bytes kept, as in arguments
  EXPECT_EQ(xmlnsUri(), u"http://example.org/ns");
}

TEST(Settings, AlignThresholdTakesNumbersFromZeroToOne) {
  const struct {
    const char* value;
    double expected;
  } kCases[] = {
      {nullptr, 0.4},
      {"", 0.4},
      {"0.3", 0.3},
      {"0", 0.0},
      {"1", 1.0},
      {"1.5", 0.4},   // above 1
      {"-0.1", 0.4},  // below 0
      {"0.3x", 0.4},  // not wholly a number
      {"nan", 0.4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    EnvironmentGuard threshold("ZONEFORGE_ALIGN_THRESHOLD", c.value);
    EXPECT_DOUBLE_EQ(alignThreshold(), c.expected);
  }
}
