/*
 * Checks the last step of writing an output: the temporary file's lines are copied into the output
 * file as UTF-8 with a byte order mark and CR LF line ends, whatever encoding or line ends they
 * had. The temporary file itself stays unchanged unless the output names the same file.
 */
#include "driver/finish_output.h"

#include <gtest/gtest.h>

#include "cli_harness.h"
#include "pagefile/path_text.h"
#include "wide_path.h"

namespace {
}  // namespace

// In the UTF-16 case the bytes 27 06 are U+0627 in little-endian order, which UTF-8 writes as D8
// A7.
TEST(FinishTemporaryOutput, CopiesLineByLineIntoUtf8) {
  const struct {
    const char* name;
    std::string temporary;
    std::string output;
  } kCases[] = {
      // the final empty line that readLine gives is written back with its own line end
      {"CR LF lines gain one empty line", "\xEF\xBB\xBF" "a\r\n\xD8\xA7\r\n",
       "\xEF\xBB\xBF" "a\r\n\xD8\xA7\r\n\r\n"},
      {"no final line end", "a\nb", "\xEF\xBB\xBF" "a\r\nb\r\n"},
      {"UTF-16 becomes UTF-8", std::string("\xFF\xFE" "a\0\r\0\n\0\x27\x06", 10),
       "\xEF\xBB\xBF" "a\r\n\xD8\xA7\r\n"},
      {"empty temporary file", "", "\xEF\xBB\xBF\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    zftest::TempDir dir;
    zftest::writeFile(dir.file("temp.xml"), c.temporary);
    // The old text is longer than any expected output, so a file that was overwritten without
    // being emptied would show a leftover tail.
    zftest::writeFile(dir.file("out.xml"), "old content that must go");
    finishTemporaryOutput(widePath(dir.file("temp.xml")), widePath(dir.file("out.xml")));
    EXPECT_EQ(zftest::readFile(dir.file("out.xml")), c.output);
    EXPECT_EQ(zftest::readFile(dir.file("temp.xml")), c.temporary);  // left as it was
  }
}

// Unlike an empty temporary file, which still gives one empty line, a missing one adds no line end
// after the mark.
TEST(FinishTemporaryOutput, MissingTemporaryFileGivesOnlyTheMark) {
  zftest::TempDir dir;
  finishTemporaryOutput(widePath(dir.file("temp.xml")), widePath(dir.file("out.xml")));
  EXPECT_EQ(zftest::readFile(dir.file("out.xml")), "\xEF\xBB\xBF");
}

// Opening the output empties it, so all 500 lines must have been read before that happens.
TEST(FinishTemporaryOutput, OutputNamingTheTemporaryFileIsStillComplete) {
  zftest::TempDir dir;
  std::string lines;
  for (int i = 0; i < 500; ++i) lines += "line " + std::to_string(i) + "\r\n";
  zftest::writeFile(dir.file("temp.xml"), lines);
  finishTemporaryOutput(widePath(dir.file("temp.xml")), widePath(dir.file("temp.xml")));
  EXPECT_EQ(zftest::readFile(dir.file("temp.xml")), "\xEF\xBB\xBF" + lines + "\r\n");
}

// The folder "none" does not exist. The call must return without throwing and must not create the
// folder.
TEST(FinishTemporaryOutput, UncreatableOutputIsSilent) {
  zftest::TempDir dir;
  zftest::writeFile(dir.file("temp.xml"), "a\r\n");
  finishTemporaryOutput(widePath(dir.file("temp.xml")), widePath(dir.file("none") / "out.xml"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("none")));
}
