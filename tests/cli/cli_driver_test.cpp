// End-to-end checks of zoneforge's dispatcher: mode names, position counts, the alignment
// checks, their messages and exit statuses (-1 shows as 255).

#include <gtest/gtest.h>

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

}  // namespace

TEST(CliDriver, NoModeOrUnknownModeDoesNothing) {
  TempDir dir;
  const std::vector<std::vector<std::string>> kRuns = {
      {},
      {"-PAW", "img.tif", "in.xml", "out.xml"},  // names are case-sensitive
      {"-nothing"},
      {"paw", "a", "b", "c"},
      {""},
      {"-pa"},
      {"-paw2", "a", "b", "c"},
  };
  for (const auto& args : kRuns) {
    SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
    expectSilent(runProgram(zoneforgeExe(), args, dir.path()), 0, "");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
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
