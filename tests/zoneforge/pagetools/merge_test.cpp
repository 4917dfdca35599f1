/*
 * Runs mergeTranscription on small files in a temporary directory and compares both the warning
 * stream and the exact bytes of the page it writes. Non-blank text lines are handed one by one to
 * the text line zones, in file order when every zone has an outline and in row order otherwise.
 * The counts of texts and zones need not agree: the merge then warns, fills what it can and still
 * writes the page.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli_harness.h"
#include "pagefile/path_text.h"
#include "pagetools/merge_transcription.h"
#include "wide_path.h"

using zftest::kBom;

namespace {
}  // namespace

TEST(Merge, FillsZonesTopToBottomAndWarnsOnCountMismatch) {
  zftest::TempDir dir;
  // Leading blanks of a text line are dropped but the one before the line break stays, which is
  // why the expected contents end in a space.
  zftest::writeFile(dir.file("text.txt"),
                    "\t t1 & <x> \r\n"
                    "   \r\n"  // blank but for spaces: skipped
                    "\r\n"
                    "t2\r\n");
  // The rows are out of order: once sorted, 100 takes t1 and 200 takes t2, while 300 gets no text
  // and keeps c300. Row 200 has no contents attribute, so one has to be added.
  zftest::writeFile(dir.file("page.xml"),
                    "<YVEN>\r\n"
                    "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"300\" contents=\"c300\" >\r\n"
                    "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"100\" contents=\"c100\" >\r\n"
                    "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"200\" >\r\n"
                    "</YVEN>\r\n");
  std::ostringstream out;
  mergeTranscription(widePath(dir.file("text.txt")), widePath(dir.file("page.xml")),
                     widePath(dir.file("out.xml")), out);
  EXPECT_EQ(out.str(), "Warning : Text line = 2 XML line = 3\n");
  // The input page ends in a line break, so an empty last line is written with a break of its own;
  // that gives the extra one at the end.
  EXPECT_EQ(zftest::readFile(dir.file("out.xml")),
            kBom +
                "<YVEN>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"100\" "
                "contents=\"t1 &amp; &lt;x&gt; \" >\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"200\" contents=\"t2\" >\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"300\" contents=\"c300\" >\r\n"
                "</YVEN>\r\n"
                "\r\n");
}

TEST(Merge, EqualCountsGiveNoWarningAndExtraTextsAreDropped) {
  zftest::TempDir dir;
  // Written once, since the merge puts its result in out.xml; only the text changes between cases.
  zftest::writeFile(dir.file("page.xml"),
                    "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"1\" contents=\"\" >");
  const struct {
    const char* text;
    const char* warning;
    const char* contents;
  } kCases[] = {
      {"only", "", "only"},
      {"a\nb", "Warning : Text line = 2 XML line = 1\n", "a"},
      {"", "Warning : Text line = 0 XML line = 1\n", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    zftest::writeFile(dir.file("text.txt"), c.text);
    std::ostringstream out;
    mergeTranscription(widePath(dir.file("text.txt")), widePath(dir.file("page.xml")),
                       widePath(dir.file("out.xml")), out);
    EXPECT_EQ(out.str(), c.warning);
    EXPECT_EQ(zftest::readFile(dir.file("out.xml")),
              kBom + "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"1\" contents=\"" + c.contents +
                  "\" >\r\n");
  }
}

TEST(Merge, OutlinedZonesKeepTheirFileOrderOthersAreSortedByRow) {
  zftest::TempDir dir;
  zftest::writeFile(dir.file("text.txt"), "first\nsecond\n");
  // The main zone comes first in the file but has the larger row (300 against 100), so file order
  // and row order give opposite results and the contents show which one was used.
  const std::string main =
      "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"300\" polygon=\"0,300 9,300 9,320\" >\r\n";
  const std::string note =
      "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"100\" polygon=\"50,100 60,90 60,140\" >\r\n";
  const std::string plain = "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"100\" >\r\n";
  const struct {
    const char* why;
    std::string zones;
    std::string expected;
  } kCases[] = {
      {"every zone outlined: the main block, then a side note higher up", main + note,
       "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"300\" polygon=\"0,300 9,300 9,320\" "
       "contents=\"first\" >\r\n"
       "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"100\" polygon=\"50,100 60,90 60,140\" "
       "contents=\"second\" >\r\n"},
      {"one zone without an outline: all sorted by row", main + plain,
       "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"100\" contents=\"first\" >\r\n"
       "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"300\" polygon=\"0,300 9,300 9,320\" "
       "contents=\"second\" >\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    zftest::writeFile(dir.file("page.xml"), c.zones);
    std::ostringstream out;
    mergeTranscription(widePath(dir.file("text.txt")), widePath(dir.file("page.xml")),
                       widePath(dir.file("out.xml")), out);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(zftest::readFile(dir.file("out.xml")), kBom + c.expected + "\r\n");
  }
}
