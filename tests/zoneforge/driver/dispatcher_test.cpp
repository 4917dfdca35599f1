/*
 * Checks how a command line is matched to a row of a mode table, tested against that row's
 * conditions and handed to its function. Most tests pass dispatch a small table of fake modes, so
 * that no real mode runs; the last one compares the real table with a full list. A run is judged
 * by its status, by the text on both output streams and by a shared counter of calls to the fake
 * function. Argument errors are expected on standard output with status -1, escaping exceptions on
 * standard error with status 1.
 */
#include "driver/dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "pagefile/path_text.h"

namespace {

// Shared by all tests here, so it has to be set to 0 before each run whose count is checked.
int calls = 0;

// Seven differs from 0, -1 and 1, the statuses dispatch gives by itself, so seeing it proves that
// the function's own result was passed on.
int returnsSeven(const CommandLine&) {
  ++calls;
  return 7;
}
int throwsRuntimeError(const CommandLine&) { throw std::runtime_error("<Mode::run()> broken"); }
// An int is not a std::exception and has no message, so this reaches the catch-all path.
int throwsSomethingElse(const CommandLine&) { throw 42; }

// The number is the least count of positions, with the program path and the mode word included:
// "-seven" with 3 needs one argument after the mode. A minimum of 0 lets any count through.
constexpr ModeEntry kFakeModes[] = {
    {u"-seven", 3, ArgumentCheck::None, returnsSeven},
    {u"-align", 5, ArgumentCheck::Alignment, returnsSeven},
    {u"-throw", 0, ArgumentCheck::None, throwsRuntimeError},
    {u"-other", 0, ArgumentCheck::None, throwsSomethingElse},
    {u"-empty", 0, ArgumentCheck::None, nullptr},
};

// Puts the program path first, so the mode word is at position 1, and decodes the arguments with
// decodeArgument. line({}) therefore has one position, while CommandLine{} has none.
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

// Both captures must be ended before returning, because googletest allows only one capture per
// stream at a time and the tests call this repeatedly.
Outcome run(const CommandLine& cl) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = dispatch(cl, kFakeModes);
  Outcome o{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  return o;
}

}  // namespace

TEST(Dispatcher, RunsTheMatchingRowAndReturnsItsStatus) {
  calls = 0;
  const struct {
    const char* name;
    CommandLine args;
    int status;
    std::string out;
    int calls;
  } kCases[] = {
      {"program path only", line({}), 0, "", 0},
      {"no mode at all", CommandLine{}, 0, "", 0},
      {"unknown mode", line({"-nothing", "a"}), 0, "", 0},
      {"other letter case", line({"-SEVEN", "a"}), 0, "", 0},
      {"prefix of a mode", line({"-seve", "a"}), 0, "", 0},
      {"too few positions", line({"-seven"}), -1, "not enough arguments", 0},
      {"enough positions", line({"-seven", "a"}), 7, "", 1},
      {"row without a function", line({"-empty"}), 0, "", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    calls = 0;
    const Outcome o = run(c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(calls, c.calls);
  }
}

// The second case fixes the order: its image is missing too, but the equal input and output paths
// are reported first. Only then are the image and the input page looked up, and a folder does not
// count as a file.
TEST(Dispatcher, AlignmentChecksComeBeforeTheMode) {
  zftest::TempDir dir;
  // The content is neither an image nor XML; it does not matter, since only the presence of the
  // files is tested.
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
    // The mode may run only when the checks have passed; a failed check must leave the counter at
    // 0.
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

// Equal sizes together with exactly one match for each expected name rule out missing, doubled and
// extra rows. A new mode therefore has to be added to this list as well.
TEST(ModeTable, HoldsEveryModeOnceWithItsMinimum) {
  const struct {
    std::u16string_view name;
    int minPositions;
    ArgumentCheck check;
  } kExpected[] = {
      {u"-paw", 5, ArgumentCheck::Alignment},      {u"-word", 5, ArgumentCheck::Alignment},
      {u"-solopaw", 5, ArgumentCheck::Alignment},  {u"-updatepaw", 5, ArgumentCheck::Alignment},
      {u"-segword", 5, ArgumentCheck::Alignment},  {u"-splitword", 5, ArgumentCheck::Alignment},
      {u"-shrink", 5, ArgumentCheck::None},        {u"-refine", 5, ArgumentCheck::None},
      {u"-textline", 0, ArgumentCheck::None},      {u"-render", 5, ArgumentCheck::None},
      {u"-meta", 4, ArgumentCheck::None},          {u"-merge", 5, ArgumentCheck::None},
      {u"-verify", 0, ArgumentCheck::None},        {u"-bin", 4, ArgumentCheck::None},
      {u"-niblack", 4, ArgumentCheck::None},       {u"-keepline", 4, ArgumentCheck::None},
      {u"-filter", 4, ArgumentCheck::None},        {u"-fix", 4, ArgumentCheck::None},
      {u"-replace", 4, ArgumentCheck::None},       {u"-punc", 3, ArgumentCheck::None},
      {u"-digi", 3, ArgumentCheck::None},          {u"-reverse", 4, ArgumentCheck::None},
      {u"-shift", 6, ArgumentCheck::None},         {u"-indic", 4, ArgumentCheck::None},
      {u"-topagexml", 5, ArgumentCheck::None},     {u"-frompagexml", 4, ArgumentCheck::None},
  };
  const auto table = modeTable();
  ASSERT_EQ(table.size(), std::size(kExpected));
  for (const auto& e : kExpected) {
    // Copying 16-bit units into chars one by one works because the mode names are plain ASCII.
    SCOPED_TRACE(std::string(e.name.begin(), e.name.end()));
    int found = 0;
    // The loop goes on after a match, since stopping there would hide a second row of the same
    // name.
    for (const ModeEntry& row : table) {
      if (row.name != e.name) continue;
      ++found;
      EXPECT_EQ(row.minPositions, e.minPositions);
      EXPECT_EQ(row.check, e.check);
    }
    EXPECT_EQ(found, 1);
  }
}
