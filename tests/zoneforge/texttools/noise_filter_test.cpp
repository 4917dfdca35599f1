/*
 * Tests the cleaning of plain text, first on single lines with cleanLine, then on whole files with
 * filterNoise, which also drops instruction lines and returns a NoiseReport. Output files start
 * with a byte order mark and use CRLF.
 */
#include <gtest/gtest.h>

#include "cli_harness.h"
#include "pagefile/path_text.h"
#include "texttools/noise_filter.h"

using zftest::kBom;

// A tab becomes one space and a double quote becomes two apostrophes, so a line can grow.
// Characters outside the accepted set are deleted with nothing put in their place.
TEST(NoiseFilter, CleanLineRemovesNoiseAndRewritesTabsAndQuotes) {
  const struct {
    const char16_t* line;
    const char16_t* expected;
  } kCases[] = {
      {u"caf\u00e9 \u0627\u0628", u"caf \u0627\u0628"},  // accented letter goes, Arabic stays
      {u"a\u00e9\u00e8b", u"ab"},                        // two noise characters in a row
      {u"a\tb\"c", u"a b''c"},
      {u"1\u20132 \u0600\u06ff", u"1\u20132 \u0600\u06ff"},  // en dash and block ends stay
      {u"x\u2014y\u0750", u"xy"},                            // em dash, Arabic Supplement
      {u"\U0001F600!", u"!"},                                // both halves of a pair go
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(pathBytes(c.line));
    EXPECT_EQ(cleanLine(c.line), c.expected);
  }
}

TEST(NoiseFilter, DropsInstructionLinesAndReportsNoiseOfKeptLinesOnly) {
  zftest::TempDir dir;
  zftest::writeFile(dir.file("in.txt"),
                    "one\r\n"
                    "DO NOT TRANSCRIBE \xC3\xA9\r\n"  // noise on a dropped line does not count
                    "x ANYTHING ON THIS LINE\r\n"
                    "letter.DOC\r\n"
                    "letter.doc\r\n"
                    "\xD8\xA7\t\"\r\n");
  const NoiseReport report = filterNoise(decodeArgument(dir.file("in.txt").string()),
                                         decodeArgument(dir.file("out.txt").string()));
  // Rewriting the tab and the quote on the last text line does not count as noise.
  EXPECT_FALSE(report.noiseFound);
  // Three of the six text lines are dropped; letter.doc stays because the match is case-sensitive.
  // The empty line after the final CRLF makes 4.
  EXPECT_EQ(report.linesWritten, 4);  // the final empty line counts
  EXPECT_EQ(zftest::readFile(dir.file("out.txt")),
            kBom + "one\r\nletter.doc\r\n\xD8\xA7 ''\r\n\r\n");

  zftest::writeFile(dir.file("noisy.txt"), "\xC3\xA9t\xC3\xA9");
  const NoiseReport noisy = filterNoise(decodeArgument(dir.file("noisy.txt").string()),
                                        decodeArgument(dir.file("out.txt").string()));
  EXPECT_TRUE(noisy.noiseFound);
  // Without a line end in the input there is no extra empty line, and the earlier content of
  // out.txt is replaced.
  EXPECT_EQ(noisy.linesWritten, 1);
  EXPECT_EQ(zftest::readFile(dir.file("out.txt")), kBom + "t\r\n");
}

// A missing input is not an error: the output is still created, holding just the byte order mark.
TEST(NoiseFilter, MissingInputGivesEmptyOutput) {
  zftest::TempDir dir;
  const NoiseReport report = filterNoise(decodeArgument(dir.file("missing.txt").string()),
                                         decodeArgument(dir.file("out.txt").string()));
  EXPECT_FALSE(report.noiseFound);
  EXPECT_EQ(report.linesWritten, 0);
  EXPECT_EQ(zftest::readFile(dir.file("out.txt")), kBom);
}
