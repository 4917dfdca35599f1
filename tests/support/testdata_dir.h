#pragma once
// The shared folder of real files written by other programs, read by the optional tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace zftest {

// testDataFolder returns $ZF_TESTDATA when it is set and not empty, otherwise the folder
// shared/testdata beside the checkout (this header lives in <checkout>/tests/support).
inline std::filesystem::path testDataFolder() {
  if (const char* folder = std::getenv("ZF_TESTDATA"); folder != nullptr && *folder != '\0')
    return folder;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
         "shared" / "testdata";
}

// requireTestData, called from a fixture's SetUp, skips the test with a message naming the
// folder when the folder is missing, and fails it instead when the environment variable CI is
// set (not empty): CI always has the folder, so its absence there is a fault of the set-up.
inline void requireTestData() {
  const std::filesystem::path folder = testDataFolder();
  if (std::filesystem::is_directory(folder)) return;
  if (const char* ci = std::getenv("CI"); ci != nullptr && *ci != '\0')
    FAIL() << "the test-data folder " << folder << " is missing (CI is set)";
  GTEST_SKIP() << "no test-data folder at " << folder << " (set ZF_TESTDATA to run these tests)";
}

}  // namespace zftest
