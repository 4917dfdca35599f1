#pragma once
// The shared folder of real files and schemas that lives beside the checkout, never in it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zftest {

// sharedFolder finds `name` (such as "testdata/pagexml" or "schemas") in the shared folder:
// ZF_SHARED when set, else a folder "shared" beside the checkout or one or two levels further
// up (a worktree sits below its main checkout's parent). It returns the empty path when none
// holds it.
inline std::filesystem::path sharedFolder(const std::string& name) {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("ZF_SHARED"); env != nullptr && *env != '\0') {
    return fs::is_directory(fs::path(env) / name) ? fs::path(env) / name : fs::path();
  }
  fs::path dir = fs::path(ZF_SOURCE_DIR);
  for (int up = 0; up < 3; ++up) {
    dir = dir.parent_path();
    if (fs::is_directory(dir / "shared" / name)) return dir / "shared" / name;
  }
  return {};
}

}  // namespace zftest

// SKIP_OR_FAIL_WITHOUT skips the test visibly when `path` is empty, and fails it instead when
// the environment variable CI is set: a CI run must not pass by skipping.
#define SKIP_OR_FAIL_WITHOUT(path, what)                                                \
  do {                                                                                  \
    if ((path).empty()) {                                                               \
      const char* ci_ = std::getenv("CI");                                              \
      if (ci_ != nullptr && *ci_ != '\0') FAIL() << "missing " << (what) << " under CI"; \
      GTEST_SKIP() << "missing " << (what);                                             \
    }                                                                                   \
  } while (0)
