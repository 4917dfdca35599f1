/*
 * Pins down, character for character, the zone line that composeZoneLine builds from attribute
 * pairs and a tail, and the entity replacement done by escapeXml. Both tests walk a table and
 * compare whole strings, so a lost blank or a changed attribute order fails. The two functions
 * stay separate steps: the composer writes a value as it is given, bare ampersand included.
 */
#include "pagefile/zone_line_writer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ZoneLineWriter, ComposedLinesByteForByte) {
  const struct {
    const char* name;
    std::vector<ZoneAttribute> attributes;
    // The tail goes straight after the last attribute's blank and gets no blank of its own, so an
    // empty tail leaves a blank before the closing bracket and a filled one does not.
    std::u16string tail;
    std::u16string line;
  } kCases[] = {
      {"six attributes",
       {{u"col", u"5"}, {u"row", u"6"}, {u"width", u"7"}, {u"height", u"8"}, {u"offsets", u"1,2"},
        {u"contents", u"ab"}},
       u"",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" col=\"5\" "
       u"row=\"6\" width=\"7\" height=\"8\" offsets=\"1,2\" contents=\"ab\" > </DL_ZONE>"},
      {"empty offsets keep their blank",
       {{u"offsets", u""}, {u"contents", u"\u0627"}},
       u"",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" offsets=\"\" "
       u"contents=\"\u0627\" > </DL_ZONE>"},
      {"fixed tail without a blank",
       {{u"contents", u"a&b"}},
       u"offsets=\"\"",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" "
       u"contents=\"a&b\" offsets=\"\"> </DL_ZONE>"},
      {"no attributes", {}, u"",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" > </DL_ZONE>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(composeZoneLine(c.attributes, c.tail), c.line);
  }
}

// Escaping is not idempotent: the ampersand of an existing entity is replaced again, so a value
// must pass through here exactly once.
TEST(ZoneLineWriter, EscapeXml) {
  const struct {
    const char* name;
    std::u16string text;
    std::u16string escaped;
  } kCases[] = {
      {"ampersand and less-than", u"a&b<c", u"a&amp;b&lt;c"},
      {"all five", u"&<>\"'", u"&amp;&lt;&gt;&quot;&apos;"},
      {"entity escaped again", u"&amp;", u"&amp;amp;"},
      {"arabic unchanged", u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629", u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629"},
      {"empty", u"", u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(escapeXml(c.text), c.escaped);
  }
}
