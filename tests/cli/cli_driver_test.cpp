// End-to-end checks of zoneforge's dispatcher: mode names, help, position counts, the alignment
// checks, their messages and exit statuses (-1 shows as 255).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_harness.h"

using namespace zftest;

namespace {

// expectSilent checks the status and standard output of a run that writes nothing on standard
// error.
void expectSilent(const RunResult& r, int status, const std::string& out) {
  EXPECT_EQ(r.status, status);
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.err, "");
}

// ModeRow is one mode as its user sees it: the name, the arguments its help row shows, and
// the positions it needs, program path and mode included (0: the mode checks its own).
struct ModeRow {
  const char* name;
  const char* arguments;
  int minPositions;
};

// kModeRows lists every mode in the order of the full usage text, where the modes stand
// under their group headings (-word after the alignment modes).
const ModeRow kModeRows[] = {
    {"-paw", "IMAGE INPUT.xml OUTPUT.xml", 5},
    {"-solopaw", "IMAGE INPUT.xml OUTPUT.xml", 5},
    {"-updatepaw", "IMAGE INPUT.xml OUTPUT.xml", 5},
    {"-segword", "IMAGE INPUT.xml OUTPUT.xml", 5},
    {"-pawcc", "IMAGE INPUT.xml OUTPUT.xml", 5},
    {"-segwordcc", "IMAGE INPUT.xml OUTPUT.xml", 5},
    {"-word", "IMAGE INPUT.xml OUTPUT.xml", 5},
    // the reading order is optional and not counted
    {"-splitword", "IMAGE INPUT.xml OUTPUT.xml [-readorderRL|-readorderLR]", 5},
    {"-shrink", "IMAGE INPUT.xml OUTPUT.xml", 5},
    {"-refine", "IMAGE INPUT.xml OUTPUT.xml", 5},
    {"-textline", "IMAGE OUTPUT.xml [MAXLINES]", 0},
    {"-lines", "IMAGE OUTPUT.xml", 4},
    {"-render", "IMAGE PAGE.xml OUTPUT-IMAGE", 5},
    {"-meta", "INPUT.xml OUTPUT.xml", 4},
    {"-merge", "TEXT.txt PAGE.xml OUTPUT.xml", 5},
    {"-verify", "WORDS.xml SOURCE.txt", 0},
    {"-bin", "INPUT-IMAGE OUTPUT-IMAGE [THRESHOLD]", 4},
    {"-niblack", "INPUT-IMAGE OUTPUT-IMAGE [THRESHOLD]", 4},
    {"-keepline", "INPUT-IMAGE OUTPUT-IMAGE", 4},
    {"-filter", "INPUT.txt OUTPUT.txt", 4},
    {"-fix", "TRANSCRIPTION-FILE ROOT-FOLDER", 4},
    {"-replace", "INPUT.txt OUTPUT.txt", 4},
    {"-punc", "WORD-FOLDER", 3},
    {"-digi", "WORD-FOLDER", 3},
    {"-reverse", "INPUT.txt OUTPUT.txt", 4},
    {"-shift", "INPUT.xml OUTPUT.xml DX DY", 6},
    {"-indic", "INPUT.xml OUTPUT.xml", 4},
    {"-topagexml", "IMAGE PAGEFILE OUTPUT.xml", 5},
    {"-frompagexml", "PAGEXML OUTPUT.xml", 4},
};

}  // namespace

TEST(CliDriver, NoModeOrUnknownModeIsAUsageError) {
  TempDir dir;
  const auto unknown = [](const std::string& name) {
    return "zoneforge: unknown mode '" + name +
           "'\nRun 'zoneforge --help' for the list of modes.\n";
  };
  const struct {
    std::vector<std::string> args;
    std::string err;
  } kCases[] = {
      // the mode names wrap before column 78, continuing under the first one
      {{},
       "usage: zoneforge MODE ARGUMENT...\n"
       "       zoneforge --help [MODE]\n"
       "       zoneforge --version\n"
       "modes: -paw -word -solopaw -updatepaw -segword -pawcc -segwordcc -splitword\n"
       "       -shrink -refine -textline -lines -render -meta -merge -verify -bin\n"
       "       -niblack -keepline -filter -fix -replace -punc -digi -reverse -shift\n"
       "       -indic -topagexml -frompagexml\n"
       "Run 'zoneforge --help' for every mode's arguments, 'zoneforge --help MODE' for one.\n"},
      // names are case-sensitive and compared whole
      {{"-PAW", "img.tif", "in.xml", "out.xml"}, unknown("-PAW")},
      {{"-nothing"}, unknown("-nothing")},
      {{"paw", "a", "b", "c"}, unknown("paw")},
      {{""}, unknown("")},
      {{"-pa"}, unknown("-pa")},
      {{"-paw2", "a", "b", "c"}, unknown("-paw2")},
      {{"--help", "-pa"}, unknown("-pa")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
    const RunResult r = runProgram(zoneforgeExe(), c.args, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CliDriver, HelpListsEveryModeInOrderAndVersionPrintsTheVersion) {
  TempDir dir;
  const RunResult usage = runProgram(zoneforgeExe(), {"--help"}, dir.path());
  EXPECT_EQ(usage.status, 0);
  EXPECT_EQ(usage.err, "");
  // The mode rows are the lines of the usage text that start with two blanks and a dash.
  std::vector<std::string> rows;
  std::istringstream lines(usage.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  -", 0) == 0) rows.push_back(line);
  }
  std::vector<std::string> expected;
  for (const ModeRow& mode : kModeRows) {
    expected.push_back(std::string("  ") + mode.name + " " + mode.arguments);
  }
  EXPECT_EQ(rows, expected);

  for (const ModeRow& mode : kModeRows) {
    SCOPED_TRACE(mode.name);
    // Every mode carries its own help with an example of the mode.
    const RunResult one = runProgram(zoneforgeExe(), {"--help", mode.name}, dir.path());
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.err, "");
    EXPECT_EQ(one.out.rfind(std::string("usage: zoneforge ") + mode.name + " " + mode.arguments +
                                "\n\n",
                            0),
              0u)
        << one.out;
    // The example may set a variable before the program name.
    const size_t example = one.out.find("\nExample: ");
    ASSERT_NE(example, std::string::npos) << one.out;
    EXPECT_NE(one.out.find(std::string("zoneforge ") + mode.name + " ", example),
              std::string::npos)
        << one.out;
  }
  const RunResult version = runProgram(zoneforgeExe(), {"--version"}, dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("zoneforge ") + ZONEFORGE_VERSION + "\n");
  EXPECT_EQ(version.err, "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CliDriver, EachModeNeedsExactlyItsMinimumPositions) {
  // Arguments are names of files that do not exist, all different (so the alignment checks
  // report a missing file, not equal names); only the position count is under test.
  for (const ModeRow& mode : kModeRows) {
    if (mode.minPositions == 0) continue;  // the mode checks its own positions
    SCOPED_TRACE(mode.name);
    std::vector<std::string> args = {mode.name};
    for (int i = 2; i < mode.minPositions; ++i) args.push_back("missing" + std::to_string(i));
    TempDir dir;
    const RunResult enough = runProgram(zoneforgeExe(), args, dir.path());
    EXPECT_EQ(enough.out.find("not enough arguments"), std::string::npos) << enough.out;
    // the mode's own outcome, not a crash
    EXPECT_TRUE(enough.status == 0 || enough.status == 1 || enough.status == 255) << enough.err;
    args.pop_back();
    const RunResult fewer = runProgram(zoneforgeExe(), args, dir.path());
    EXPECT_EQ(fewer.status, 255);
    EXPECT_EQ(fewer.out, "not enough arguments");
    EXPECT_EQ(fewer.err, "");
  }
}

TEST(CliDriver, TooFewArgumentsAreRefused) {
  // Each mode with one position fewer than it needs; nothing may be read past the arguments.
  const std::vector<std::vector<std::string>> kRuns = {
      {"-paw", "img.tif", "in.xml"},
      {"-word", "img.tif", "in.xml"},
      {"-solopaw", "img.tif"},
      {"-updatepaw"},
      {"-segword", "img.tif", "in.xml"},
      {"-splitword", "img.tif", "in.xml"},
      {"-shrink", "img.tif", "in.xml"},
      {"-refine", "img.tif", "in.xml"},
      {"-render", "img.tif", "page.xml"},
      {"-meta", "in.xml"},
      {"-merge", "text.txt", "page.xml"},
      {"-bin", "in.tif"},
      {"-niblack", "in.tif"},
      {"-keepline", "in.tif"},
      {"-filter", "in.txt"},
      {"-fix", "text.txt"},
      {"-replace", "in.txt"},
      {"-punc"},
      {"-digi"},
      {"-reverse", "in.txt"},
      {"-shift", "in.xml", "out.xml", "5"},
      {"-indic", "in.xml"},
  };
  TempDir dir;
  writeFile(dir.file("temp.xml"), "old");
  for (const auto& args : kRuns) {
    SCOPED_TRACE(args[0]);
    expectSilent(runProgram(zoneforgeExe(), args, dir.path()), 255, "not enough arguments");
  }
  EXPECT_EQ(readFile(dir.file("temp.xml")), "old");
}

TEST(CliDriver, AlignmentChecks) {
  TempDir dir;
  writeFile(dir.file("img.tif"), "not really an image");
  writeFile(dir.file("in.xml"), "<YVEN>\r\n</YVEN>\r\n");
  writeFile(dir.file("temp.xml"), "old");
  std::filesystem::create_directory(dir.file("folder.tif"));
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string out;
  } kCases[] = {
      // the names are compared before any file is tested
      {"same input and output", {"-paw", "missing.tif", "a.xml", "a.xml"},
       "input xml but be different from output xml"},
      {"image missing", {"-solopaw", "missing.tif", "in.xml", "out.xml"},
       "file does not exist:missing.tif\n"},
      {"image missing and page missing", {"-word", "missing.tif", "none.xml", "out.xml"},
       "file does not exist:missing.tif\n"},
      {"page missing", {"-segword", "img.tif", "none.xml", "out.xml"},
       "file does not exist:none.xml\n"},
      {"image is a folder", {"-updatepaw", "folder.tif", "in.xml", "out.xml"},
       "file does not exist:folder.tif\n"},
      {"order option does not rescue a missing page",
       {"-splitword", "img.tif", "none.xml", "out.xml", "-readorderLR"},
       "file does not exist:none.xml\n"},
      // two spellings of one path are not detected as the same file
      {"different spellings", {"-paw", "missing.tif", "in.xml", "./in.xml"},
       "file does not exist:missing.tif\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expectSilent(runProgram(zoneforgeExe(), c.args, dir.path()), 255, c.out);
  }
  EXPECT_EQ(readFile(dir.file("temp.xml")), "old");
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.xml")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.xml")));
}

TEST(CliDriver, FileNamesAreOpenedAndPrintedByTheirOwnBytes) {
  TempDir dir;
  const std::string arabicImage = "\xD8\xB5\xD9\x81\xD8\xAD\xD8\xA9.tif";  // an Arabic name
  const std::string latin1Page = "p\xE9.xml";                              // not UTF-8
  writeFile(dir.file(arabicImage), "x");
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string out;
  } kCases[] = {
      {"missing Arabic name printed as given", {"-paw", "\xD8\xA7.tif", "in.xml", "out.xml"},
       "file does not exist:\xD8\xA7.tif\n"},
      {"stray bytes printed as given", {"-paw", "\xFF\xFE.tif", "in.xml", "out.xml"},
       "file does not exist:\xFF\xFE.tif\n"},
      // the Arabic image opens, so the page is the one reported
      {"Arabic image found", {"-paw", arabicImage, latin1Page, "out.xml"},
       "file does not exist:" + latin1Page + "\n"},
      // names that narrow to the same bytes are still different names
      {"names equal only when narrowed", {"-paw", "missing.tif", "\xD8\xA7", "\xD9\xA7"},
       "file does not exist:missing.tif\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    expectSilent(runProgram(zoneforgeExe(), c.args, dir.path()), 255, c.out);
  }
}

TEST(CliDriver, TextlineWithTooManyArgumentsDoesNothing) {
  TempDir dir;
  writeFile(dir.file("img.tif"), "x");
  expectSilent(runProgram(zoneforgeExe(), {"-textline", "img.tif", "out.xml", "7", "extra"},
                          dir.path()),
               0, "");
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.xml")));
}
