#pragma once
// Shared pieces of the end-to-end tests of the page tools and the transcription text tools.

#include <string>
#include <vector>

#include "cli_harness.h"

namespace zftest {

// runZoneforge runs zoneforge with `args` (the mode onward) in the folder of `dir`.
inline RunResult runZoneforge(const TempDir& dir, const std::vector<std::string>& args) {
  return runProgram(zoneforgeExe(), args, dir.path());
}

}  // namespace zftest
