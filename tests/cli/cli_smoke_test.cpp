/*
 * Starts both programs without arguments and fails on status 127, the shell convention for command
 * not found.
 */
#include <gtest/gtest.h>

#include "cli_harness.h"

using namespace zftest;

TEST(CliSmoke, ProgramsRunWithoutArguments) {
  TempDir dir;
  for (const auto& exe : {zoneforgeExe(), zonecutExe()}) {
    SCOPED_TRACE(exe);
    RunResult r = runProgram(exe, {}, dir.path());
    EXPECT_NE(r.status, 127) << "program did not start";
  }
}
