#include "driver/dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "pagefile/path_text.h"

namespace {

int calls = 0;

int returnsSeven(const CommandLine&) {
  ++calls;
  return 7;
}
int throwsRuntimeError(const CommandLine&) { throw std::runtime_error("<Mode::run()> broken"); }
int throwsSomethingElse(const CommandLine&) { throw 42; }

constexpr ModeEntry kFakeModes[] = {
    {u"-seven", 3, ArgumentCheck::None, returnsSeven,
     {"Numbers", "A", "return seven", "Reads nothing.\nExample: zoneforge -seven a\n"}},
    {u"-align", 5, ArgumentCheck::Alignment, returnsSeven,
     {"Files", "IMAGE IN OUT", "check files", "Reads IMAGE and IN.\n"}},
    {u"-throw", 0, ArgumentCheck::None, throwsRuntimeError, {"Numbers", "", "throw", ""}},
    {u"-other", 0, ArgumentCheck::None, throwsSomethingElse, {"Files", "", "throw 42", ""}},
};

const std::string kUnknownNothing =
    "zoneforge: unknown mode '-nothing'\nRun 'zoneforge --help' for the list of modes.\n";

CommandLine line(std::vector<std::string> args) {
  CommandLine cl;
  cl.positions.push_back(u"zoneforge");
  for (const auto& a : args) cl.positions.push_back(decodeArgument(a));
  return cl;
}

struct Outcome {
  int status;
  std::string out, err;
};

Outcome run(const CommandLine& cl) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = dispatch(cl, kFakeModes);
  Outcome o{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  return o;
}

}  // namespace

TEST(Dispatcher, RunsTheMatchingRowAndReturnsItsStatus) {
  const std::string shortUsage =
      "usage: zoneforge MODE ARGUMENT...\n"
      "       zoneforge --help [MODE]\n"
      "       zoneforge --version\n"
      "modes: -seven -align -throw -other\n"
      "Run 'zoneforge --help' for every mode's arguments, 'zoneforge --help MODE' for one.\n";
  const auto unknown = [](const std::string& name) {
    return "zoneforge: unknown mode '" + name + "'\nRun 'zoneforge --help' for the list of modes.\n";
  };
  const struct {
    const char* name;
    CommandLine args;
    int status;
    std::string out, err;
    int calls;
  } kCases[] = {
      {"program path only", line({}), 2, "", shortUsage, 0},
      {"no position at all", CommandLine{}, 2, "", shortUsage, 0},
      {"unknown mode", line({"-nothing", "a"}), 2, "", kUnknownNothing, 0},
      {"other letter case", line({"-SEVEN", "a"}), 2, "", unknown("-SEVEN"), 0},
      {"prefix of a mode", line({"-seve", "a"}), 2, "", unknown("-seve"), 0},
      {"empty mode", line({""}), 2, "", unknown(""), 0},
      // the name is printed by its own bytes, as file names are
      {"stray bytes", line({"\xFF-x"}), 2, "", unknown("\xFF-x"), 0},
      {"too few positions", line({"-seven"}), -1, "not enough arguments", "", 0},
      {"enough positions", line({"-seven", "a"}), 7, "", "", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    calls = 0;
    const Outcome o = run(c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST(Dispatcher, HelpAndVersionComeFromTheTable) {
  const std::string sevenHelp =
      "usage: zoneforge -seven A\n\nreturn seven\n\nReads nothing.\nExample: zoneforge -seven a\n";
  const struct {
    const char* name;
    CommandLine args;
    int status;
    std::string out, err;
  } kCases[] = {
      {"help for one mode", line({"--help", "-seven"}), 0, sevenHelp, ""},
      {"short option, extra words ignored", line({"-h", "-seven", "x"}), 0, sevenHelp, ""},
      {"help for an unknown mode", line({"--help", "-nothing"}), 2, "", kUnknownNothing},
      {"version", line({"--version"}), 0, std::string("zoneforge ") + ZONEFORGE_VERSION + "\n",
       ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    calls = 0;
    const Outcome o = run(c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(calls, 0);
  }

  // The full usage groups the modes under their headings, in table order within a group.
  for (const char* word : {"--help", "-h"}) {
    SCOPED_TRACE(word);
    const Outcome o = run(line({word}));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out.rfind("usage: zoneforge MODE ARGUMENT...\n", 0), 0u);
    EXPECT_NE(o.out.find("\nNumbers:\n"
                         "  -seven A\n      return seven\n"
                         "  -throw \n      throw\n"
                         "\nFiles:\n"
                         "  -align IMAGE IN OUT\n      check files\n"
                         "  -other \n      throw 42\n"),
              std::string::npos)
        << o.out;
  }
}

TEST(Dispatcher, AlignmentChecksComeBeforeTheMode) {
  zftest::TempDir dir;
  zftest::writeFile(dir.file("img.tif"), "x");
  zftest::writeFile(dir.file("in.xml"), "x");
  const std::string img = dir.file("img.tif").string(), in = dir.file("in.xml").string();
  const std::string missing = dir.file("missing.tif").string();
  const std::string out = dir.file("out.xml").string();
  const struct {
    const char* name;
    CommandLine args;
    int status;
    std::string out;
  } kCases[] = {
      {"four positions", line({"-align", img, in}), -1, "not enough arguments"},
      {"same input and output, image missing", line({"-align", missing, in, in}), -1,
       "input xml but be different from output xml"},
      {"image missing", line({"-align", missing, in, out}), -1,
       "file does not exist:" + missing + "\n"},
      {"input page missing", line({"-align", img, missing, out}), -1,
       "file does not exist:" + missing + "\n"},
      {"image is a folder", line({"-align", dir.path().string(), in, out}), -1,
       "file does not exist:" + dir.path().string() + "\n"},
      {"all present", line({"-align", img, in, out}), 7, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    calls = 0;
    const Outcome o = run(c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(calls, c.status == 7 ? 1 : 0);
  }
}

TEST(Dispatcher, AnEscapingExceptionIsReportedWithStatusOne) {
  Outcome o = run(line({"-throw"}));
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "<Mode::run()> broken\n");

  o = run(line({"-other"}));
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "unknown error\n");
}
