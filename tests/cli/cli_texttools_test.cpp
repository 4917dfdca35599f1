// End-to-end runs of the transcription text tools; the missing-argument runs cover the page
// tools -meta and -merge too.

#include <gtest/gtest.h>

#include <filesystem>

#include "text_modes_fixture.h"

using namespace zftest;

namespace {

const std::string kAlef = "\xD8\xA7";  // U+0627
const std::string kBeh = "\xD8\xA8";   // U+0628

}  // namespace

// The é and the tab together leave a single space, each double quote becomes two apostrophes, and
// the DO NOT TRANSCRIBE line is dropped before counting, so three input lines are reported as 2.
// The output starts with a byte order mark and gives its last line a CR LF even where the input
// had none.
TEST(CliTextTools, FilterPrintsNameCountAndVerdict) {
  TempDir dir;
  writeFile(dir.file("in.txt"), "caf\xC3\xA9\t\"x\"\r\nDO NOT TRANSCRIBE\r\n" + kAlef);
  RunResult r = runZoneforge(dir, {"-filter", "in.txt", "out.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "in.txt : 2\nNoisy characters cleaned\n");
  EXPECT_EQ(readFile(dir.file("out.txt")), kBom + "caf ''x''\r\n" + kAlef + "\r\n");

  // The text after a final line break counts as one more, empty line. That is why the single line
  // "a" is reported as 2 and the written file ends in two line breaks.
  writeFile(dir.file("clean.txt"), "a\r\n");
  r = runZoneforge(dir, {"-filter", "clean.txt", "out.txt"});
  EXPECT_EQ(r.out, "clean.txt : 2\nFound no noise\n");
  EXPECT_EQ(readFile(dir.file("out.txt")), kBom + "a\r\n\r\n");
}

// The file name carries the target: 034-012-00056-0007 selects pages/034/012-034-00056.xml, with
// the first two numbers swapped in the page's name, and the zone whose id is 00007. The new
// contents come from the first line of word.txt in the same folder as the named file; the second
// line is not used.
TEST(CliTextTools, FixWritesTheCorrectionIntoTheNamedZone) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("pages/034"));
  std::filesystem::create_directories(dir.file("work"));
  const std::string page =
      "<DL_PAGE yven_type=\"DL_PAGE\" width=\"7\" height=\"9\">\r\n"
      "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00007\" contents=\"old\" > </DL_ZONE>\r\n"
      "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00008\" contents=\"old\" > </DL_ZONE>\r\n";
  writeFile(dir.file("pages/034/012-034-00056.xml"), page);
  writeFile(dir.file("work/word.txt"), kAlef + kBeh + "\r\nsecond line\r\n");
  // Left empty on purpose of the test: the zone's new text does not come from this file, only the
  // numbers in its name count.
  writeFile(dir.file("work/034-012-00056-0007.txt"), "");

  RunResult r = runZoneforge(dir, {"-fix", "work/034-012-00056-0007.txt", "pages"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(readFile(dir.file("pages/034/012-034-00056.xml")),
            kBom +
                "<DL_PAGE yven_type=\"DL_PAGE\" width=\"7\" height=\"9\">\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00007\" contents=\"" + kAlef + kBeh +
                "\" > </DL_ZONE>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00008\" contents=\"old\" > "
                "</DL_ZONE>\r\n"
                "\r\n");

  // A missing word.txt does not empty the zone.
  writeFile(dir.file("pages/034/012-034-00056.xml"), page);
  std::filesystem::remove(dir.file("work/word.txt"));
  r = runZoneforge(dir, {"-fix", "work/034-012-00056-0007.txt", "pages"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "cannot read the correction work/word.txt\n");
  // Compared with the text as first written, without a byte order mark. Rewriting the page would
  // add the mark and a last empty line, so equality shows that the file was not written again.
  EXPECT_EQ(readFile(dir.file("pages/034/012-034-00056.xml")), page);

  // The page line is as wide as zone 9 is numbered, yet it is no zone.
  writeFile(dir.file("work/word.txt"), "");
  r = runZoneforge(dir, {"-fix", "work/034-012-00056-0009.txt", "pages/"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "cannot find id : work/034-012-00056-0009.txt\n");
  EXPECT_EQ(readFile(dir.file("pages/034/012-034-00056.xml")), page);

  // An empty word.txt empties the zone.
  r = runZoneforge(dir, {"-fix", "work/034-012-00056-0007.txt", "pages"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(readFile(dir.file("pages/034/012-034-00056.xml")).find("id=\"00007\" contents=\"\" >"),
            std::string::npos);
}

// The first name has two digits in its zone number instead of four, the second a letter in its
// page number. The page named by the first one exists and holds id 7, so the unchanged file shows
// that 07 is refused and not matched by value. Status 255 sets this apart from the status 1 of an
// unreadable correction.
TEST(CliTextTools, FixRefusesNamesWithoutItsFourNumbers) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("pages/034"));
  writeFile(dir.file("pages/034/012-034-00056.xml"), "<DL_ZONE id=\"7\" contents=\"a\">\r\n");
  const char* const kNames[] = {"034-012-00056-07.txt", "034-012-0005x-0007.txt"};
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    RunResult r = runZoneforge(dir, {"-fix", name, "pages"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              std::string("cannot read document, writer, page and zone numbers from the file name ") +
                  name + "\n");
    EXPECT_EQ(readFile(dir.file("pages/034/012-034-00056.xml")),
              "<DL_ZONE id=\"7\" contents=\"a\">\r\n");
  }
}

// The rule file takes its name and folder from the path the program is started by: through the
// link zf it is zf.ini in the temporary folder, not a file beside the link's target.
TEST(CliTextTools, ReplaceReadsTheRuleFileBesideTheProgram) {
  TempDir dir;
  std::filesystem::create_symlink(zoneforgeExe(), dir.file("zf"));
  // Lines are read in pairs, text to find and then its replacement. The rules work in order on
  // each other's results: "ab" becomes "x", and the later rule turns that "x" into "z". The rule
  // "a" to "aa" is refused but the rules after it still run. If the blank line were skipped, "p"
  // and "q" would form a pair and the "p" in the output would be "q".
  writeFile(dir.file("zf.ini"), "ab\r\nx\r\na\r\naa\r\nx\r\nz\r\n\r\np\r\nq\r\n");
  writeFile(dir.file("in.txt"), "ab p\r\nnone");
  RunResult r = runProgram(dir.file("zf").string(), {"-replace", "in.txt", "out.txt"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "rule refused, its replacement holds the text it finds: \"a\" -> \"aa\"\n");
  EXPECT_EQ(readFile(dir.file("out.txt")), kBom + "z p\r\nnone\r\n");
}

// Punc prints a target for each folder, nonp even when word.txt is missing, while digi prints
// nothing unless it finds a digit such as U+0665. Both only print the command: w3 is still in
// place when it is read again at the end.
TEST(CliTextTools, PuncAndDigiPrintMoveCommands) {
  TempDir dir;
  const struct {
    const char* folder;
    std::string word;  // empty: no word.txt
    const char* punc;
    const char* digi;
  } kCases[] = {
      {"w1", kAlef + "\xD8\x8C", "move w1 nonp\n", ""},               // Arabic comma
      {"w2", kAlef + "\xE2\x80\x9D", "move w2 punc\n", ""},           // U+201D
      {"w3", "\xD9\xA5" + kAlef + "\r\n!", "move w3 nonp\n", "move w3 DIGI\n"},  // first line only
      {"w4", "", "move w4 nonp\n", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.folder);
    std::filesystem::create_directories(dir.file(c.folder));
    if (!c.word.empty()) writeFile(dir.file(c.folder) / "word.txt", c.word);
    RunResult r = runZoneforge(dir, {"-punc", c.folder});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.punc);
    r = runZoneforge(dir, {"-digi", c.folder});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.digi);
  }
  // A trailing slash is printed as typed and still finds the file.
  EXPECT_EQ(runZoneforge(dir, {"-digi", "w3/"}).out, "move w3/ DIGI\n");
}

// Words that are not Arabic go to the front in reverse order, so "12 ab" becomes "ab 12", and the
// Arabic words follow in their own order. Each word is written with a space on both sides, which
// gives two spaces between neighbours and turns the empty line into two spaces.
TEST(CliTextTools, ReverseMovesOtherWordsToTheFront) {
  TempDir dir;
  writeFile(dir.file("in.txt"), kAlef + " 12 ab " + kBeh + "\r\n\r\n" + kAlef);
  RunResult r = runZoneforge(dir, {"-reverse", "in.txt", "out.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "3\n");
  EXPECT_EQ(readFile(dir.file("out.txt")),
            kBom + " ab  12  " + kAlef + "  " + kBeh + " \r\n  \r\n " + kAlef + " \r\n");
}

// The offsets are added to col and row alone: 100 - 120 = -20, which is kept as a negative number,
// and 50 + 10 = 60. The printed 4 counts the three lines and the empty one after the last line
// break.
TEST(CliTextTools, ShiftAndIndicRewriteZoneValues) {
  TempDir dir;
  writeFile(dir.file("in.xml"),
            "<YVEN>\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00001\" col=\"100\" row=\"50\" "
            "contents=\"a1 29\" > </DL_ZONE>\r\n"
            "</YVEN>\r\n");
  RunResult r = runZoneforge(dir, {"-shift", "in.xml", "out.xml", "-120", "10"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "4\n");
  EXPECT_EQ(readFile(dir.file("out.xml")),
            kBom +
                "<YVEN>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00001\" col=\"-20\" row=\"60\" "
                "contents=\"a1 29\" > </DL_ZONE>\r\n"
                "</YVEN>\r\n\r\n");

  r = runZoneforge(dir, {"-shift", "in.xml", "out.xml", "", ""});  // empty offsets count as -1
  EXPECT_EQ(r.out, "4\n");
  EXPECT_NE(readFile(dir.file("out.xml")).find("col=\"99\" row=\"49\""), std::string::npos);

  // Only the digits in contents change, each in its place; id, col and row keep theirs. The input
  // is still the unshifted in.xml, hence col 100.
  r = runZoneforge(dir, {"-indic", "in.xml", "out.xml"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "4\n");
  EXPECT_EQ(readFile(dir.file("out.xml")),
            kBom +
                "<YVEN>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00001\" col=\"100\" row=\"50\" "
                "contents=\"a\xD9\xA1 \xD9\xA2\xD9\xA9\" > </DL_ZONE>\r\n"
                "</YVEN>\r\n\r\n");
}

TEST(CliTextTools, MissingArgumentsAreReported) {
  TempDir dir;
  const std::vector<std::string> kRuns[] = {
      {"-filter", "in.txt"}, {"-fix", "a"},       {"-replace", "a"}, {"-punc"},
      {"-digi"},             {"-reverse", "a"},   {"-shift", "a", "b", "1"},
      {"-indic", "a"},       {"-meta", "a.xml"},  {"-merge", "a.txt", "b.xml"},
  };
  // The message goes to standard output and has no line end. The folder must stay empty, so no
  // output may be created before the arguments are counted.
  for (const auto& args : kRuns) {
    SCOPED_TRACE(args[0]);
    RunResult r = runZoneforge(dir, args);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "not enough arguments");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
