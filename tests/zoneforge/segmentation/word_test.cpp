#include "segmentation/word.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "QORImage.h"
#include "image_fixtures.h"
#include "three_blob_page.h"

namespace {

using Lines = std::vector<std::u16string>;

TEST(ReverseAsciiTokenOrder, ReversesOnlyAsciiText) {
  const struct {
    std::u16string text;
    std::u16string expected;
  } kCases[] = {
      {u"ab cd ", u"cd ab "},
      {u"ab   cd ", u"cd ab "},           // further spaces are skipped
      {u"one two three ", u"three two one "},
      {u"x", u"x "},                      // a last token without its space still gets one
      {u" ab ", u"ab  "},                 // a leading space makes an empty first token
      {u"", u""},
      {u"a\u0080 b ", u"b a\u0080 "},     // U+0080 still counts as ASCII
      {u"\u0645\u0646 ab ", u"\u0645\u0646 ab "},  // any Arabic letter: unchanged
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(reverseAsciiTokenOrder(c.text), c.expected);
  }
}

const std::u16string kPaw0 = u"\u0628\u0627";
const std::u16string kPaw1 = u"\u0644";
const std::u16string kPaw2 = u"\u0645\u0646";

std::u16string zoneLine(const std::u16string& geometry, const std::u16string& offsets,
                        const std::u16string& contents, const std::u16string& woffsets) {
  return u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" " + geometry +
         u" offsets=\"" + offsets + u"\" contents=\"" + contents + u"\" woffsets=\"" + woffsets +
         u"\" > </DL_ZONE>";
}

const std::u16string kWholeZone = u"col=\"2\" row=\"1\" width=\"24\" height=\"6\"";

// wordLine is a word zone line as the split composes it.
std::u16string wordLine(const std::u16string& geometry, const std::u16string& offsets,
                        const std::u16string& contents) {
  return u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" " + geometry +
         u" offsets=\"" + offsets + u"\" contents=\"" + contents + u"\" > </DL_ZONE>";
}

TEST(SplitLineIntoWords, SplitsAtWordBoundariesFromRightToLeft) {
  const std::u16string threePaws = kPaw0 + u" " + kPaw1 + u" " + kPaw2;
  const struct {
    const char* name;
    std::u16string line;
    Lines expected;
  } kCases[] = {
      // Word 0 spans columns 7-23 and keeps the cut 15 (page column 17) inside its box; word 1
      // spans columns 0-7 and holds the third PAW alone.
      {"three PAWs, two words", zoneLine(kWholeZone, u"7,15", threePaws, u"1 "),
       {wordLine(u"col=\"12\" row=\"2\" width=\"12\" height=\"4\"", u"5", kPaw0 + u" " + kPaw1),
        wordLine(u"col=\"4\" row=\"2\" width=\"4\" height=\"3\"", u"", kPaw2)}},
      // The boundary cut 13 lies on the last ink column of the second PAW, strictly inside the
      // box of the left word; only the inner cut 7 is kept there.
      {"boundary cut on ink", zoneLine(kWholeZone, u"7,13", threePaws, u"0 "),
       {wordLine(u"col=\"15\" row=\"2\" width=\"9\" height=\"4\"", u"", kPaw0),
        wordLine(u"col=\"4\" row=\"2\" width=\"12\" height=\"4\"", u"5", kPaw1 + u" " + kPaw2)}},
      // The boundaries 0 and 2, then the last PAW's index 2 again: the middle word takes two
      // PAWs and its inner cut, the last one is the single column 0 with no text.
      {"repeated last boundary", zoneLine(kWholeZone, u"7,15", threePaws, u"0 2 "),
       {wordLine(u"col=\"19\" row=\"2\" width=\"5\" height=\"4\"", u"", kPaw0),
        wordLine(u"col=\"4\" row=\"2\" width=\"12\" height=\"4\"", u"5", kPaw1 + u" " + kPaw2),
        wordLine(u"col=\"2\" row=\"1\" width=\"1\" height=\"6\"", u"", u"")}},
      // "ab cd" reads left to right: its rightmost word cd takes the rightmost segment.
      {"Latin line",
       zoneLine(u"col=\"2\" row=\"1\" width=\"16\" height=\"6\"", u"7", u"ab cd", u"0 "),
       {wordLine(u"col=\"12\" row=\"3\" width=\"4\" height=\"3\"", u"", u"cd"),
        wordLine(u"col=\"4\" row=\"2\" width=\"4\" height=\"3\"", u"", u"ab")}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(splitLineIntoWords(threeBlobPage(colorImageFromRows), c.line), c.expected);
  }
  // The composed form, spelled out once.
  EXPECT_EQ(wordLine(u"col=\"4\" row=\"2\" width=\"4\" height=\"3\"", u"", u"ab"),
            u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" col=\"4\" "
            u"row=\"2\" width=\"4\" height=\"3\" offsets=\"\" contents=\"ab\" > </DL_ZONE>");
}

TEST(SplitLineIntoWords, KeepsLinesItCannotSplit) {
  const std::u16string three = kPaw0 + u" " + kPaw1 + u" " + kPaw2;
  const struct {
    const char* name;
    std::u16string line;
  } kCases[] = {
      {"empty woffsets", zoneLine(kWholeZone, u"7,15", three, u"")},
      {"no woffsets attribute",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" " + kWholeZone + u" offsets=\"7,15\" > </DL_ZONE>"},
      {"empty offsets", zoneLine(kWholeZone, u"", three, u"1 ")},
      {"cut at the zone width", zoneLine(kWholeZone, u"7,24", three, u"1 ")},
      {"negative cut", zoneLine(kWholeZone, u"-5,15", three, u"1 ")},
      {"boundary naming no cut", zoneLine(kWholeZone, u"7,15", three, u"3 ")},
      {"negative boundary", zoneLine(kWholeZone, u"7,15", three, u"-2 ")},
      // Two tokens put the last PAW at index 1, below the boundary 2: the words would overlap.
      {"more cuts than tokens", zoneLine(kWholeZone, u"7,15", kPaw0 + u" " + kPaw1, u"2 ")},
      {"zone of width 0", zoneLine(u"col=\"2\" row=\"1\" width=\"0\" height=\"6\"", u"7,15",
                                   three, u"1 ")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(splitLineIntoWords(threeBlobPage(colorImageFromRows), c.line), Lines{c.line});
  }
}

TEST(SplitLineIntoWords, ZoneOutsideThePageThrows) {
  const std::u16string line = zoneLine(u"col=\"10\" row=\"1\" width=\"24\" height=\"6\"", u"7",
                                       kPaw0 + u" " + kPaw1, u"0 ");
  EXPECT_THROW(splitLineIntoWords(threeBlobPage(colorImageFromRows), line), std::runtime_error);
}

}  // namespace
