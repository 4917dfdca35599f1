#pragma once
// The folder of real files written by other programs, read by the optional image tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shared_data.h"

namespace zftest {

// testDataFolder returns $ZF_TESTDATA when it is set and not empty, otherwise the folder
// shared/testdata as sharedFolder finds it beside the checkout (empty when there is none).
inline std::filesystem::path testDataFolder() {
  if (const char* folder = std::getenv("ZF_TESTDATA"); folder != nullptr && *folder != '\0')
    return folder;
  return sharedFolder("testdata");
}

// requireTestData, called from a fixture's SetUp, skips the test with a message when the
// folder is missing, and fails it instead when the environment variable CI is set (not empty):
// CI always has the folder, so its absence there is a fault of the set-up.
inline void requireTestData() {
  const std::filesystem::path folder = testDataFolder();
  if (!folder.empty() && std::filesystem::is_directory(folder)) return;
  SKIP_OR_FAIL_WITHOUT(std::filesystem::path(), "the test-data folder shared/testdata");
}

}  // namespace zftest
