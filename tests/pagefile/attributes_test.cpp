/*
 * Pins down how attributes of a page file line are found, changed and converted, with the line
 * treated as plain text rather than parsed as XML. Reading and setting share one search rule: the
 * first occurrence of the name, then the text between the next two double quotes. The integer
 * lists build on that search, and the narrow and wide conversions work character by character
 * without any encoding. Many cases fix behavior at the edges, such as unclosed quotes, that
 * callers see as ordinary results.
 */
#include "pagefile/attributes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

// A name also matches as the tail of a longer one: "row" is found inside arrow="3" and yields 3.
// Callers avoid this with a leading blank in the needle. A missing attribute and an empty value
// both give an empty string, and an unclosed value runs to the end of the line.
TEST(Attributes, GetAttributeFindsTheFirstPlainTextOccurrence) {
  const std::u16string zone = u"<DL_ZONE col=\"10\" row=\"5\" contents=\"\u0627 b\">";
  const struct {
    const char* name;
    std::u16string line;
    std::u16string attribute;
    std::u16string value;
  } kCases[] = {
      {"col", zone, u"col", u"10"},
      {"row", zone, u"row", u"5"},
      {"missing attribute", zone, u"width", u""},
      {"wide value", zone, u"contents", u"\u0627 b"},
      // the name matches inside a longer name that comes first
      {"arrow before row", u"<Z arrow=\"3\" row=\"5\">", u"row", u"3"},
      {"needle with blank skips woffsets", u"<Z woffsets=\"1 \" offsets=\"2,3\">", u" offsets",
       u"2,3"},
      {"no closing quote", u"<Z col=\"12 row", u"col", u"12 row"},
      {"no quote after the name", u"<Z col=5>", u"col", u""},
      {"empty value", u"<Z col=\"\" row=\"1\">", u"col", u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(getAttribute(c.line, c.attribute), c.value);
  }
}

TEST(Attributes, SetAttributeChangesOnlyTheValue) {
  const std::u16string zone = u"<DL_ZONE col=\"10\" contents=\"ab\" height=\"8\" > </DL_ZONE>";
  const struct {
    const char* name;
    std::u16string line;
    std::u16string attribute;
    std::u16string value;
    bool add;
    std::u16string expected;
  } kCases[] = {
      {"replace", zone, u"contents", u"\u0627\u0644", false,
       u"<DL_ZONE col=\"10\" contents=\"\u0627\u0644\" height=\"8\" > </DL_ZONE>"},
      {"replace by empty", zone, u"col", u"", false,
       u"<DL_ZONE col=\"\" contents=\"ab\" height=\"8\" > </DL_ZONE>"},
      {"missing, not added", zone, u"status", u"x", false, zone},
      // added right after the last double quote, before the blank and the bracket
      {"missing, added", zone, u"status", u"x", true,
       u"<DL_ZONE col=\"10\" contents=\"ab\" height=\"8\" status=\"x\" > </DL_ZONE>"},
      {"no quote in the line", u"</DL_PAGE>", u"id", u"1", true, u"</DL_PAGE>"},
      {"no quote after the name", u"<Z col=5>", u"col", u"7", true, u"<Z col=5>"},
      {"no closing quote", u"<Z col=\"12 row", u"col", u"3", false, u"<Z col=\"3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // setAttribute edits its argument in place, so each case works on a copy of the table's line.
    std::u16string line = c.line;
    setAttribute(line, c.attribute, c.value, c.add);
    EXPECT_EQ(line, c.expected);
  }
}

TEST(Attributes, NumbersWriteLikePrintf) {
  EXPECT_EQ(formatInt(0), "0");
  EXPECT_EQ(formatInt(-17), "-17");
  // INT_MIN has no positive counterpart in int, so a formatter that negates first would overflow
  // here.
  EXPECT_EQ(formatInt(INT_MIN), "-2147483648");
}

TEST(Attributes, IntegerLists) {
  EXPECT_EQ(joinInts({}), "");
  EXPECT_EQ(joinInts({12}), "12");
  EXPECT_EQ(joinInts({12, 40, 77}), "12,40,77");
  EXPECT_EQ(joinInts({-2, 0}), "-2,0");

  const struct {
    std::string text;
    std::vector<int> values;
  } kParse[] = {
      {"12 40 77", {12, 40, 77}},
      {"12 40 77 ", {12, 40, 77}},  // the woffsets form: each number followed by a blank
      {"", {}},
      {"   ", {}},
      {"1 -1 2", {1, 2}},  // -1 is never stored
      {"4 x 5", {4}},
      {"12abc 5", {12}},
      {"-4\t8\n", {-4, 8}},
  };
  for (const auto& c : kParse) {
    SCOPED_TRACE(c.text);
    // Reading stops at the first text that is not a number, keeping what came before: "4 x 5"
    // gives 4, and "12abc 5" gives 12 without the 5. Only -1 is skipped; other negatives such as
    // -4 are kept.
    EXPECT_EQ(parseInts(c.text), c.values);
  }

  // List attributes: the " offsets" needle never matches "woffsets".
  const std::u16string zone = u"<DL_ZONE woffsets=\"1 2 \" offsets=\"12,40,77\" >";
  // The same reader handles comma lists and blank-separated lists.
  EXPECT_EQ(readIntList(zone, u" offsets"), (std::vector<int>{12, 40, 77}));
  EXPECT_EQ(readIntList(zone, u"woffsets"), (std::vector<int>{1, 2}));
  EXPECT_EQ(readIntList(u"<DL_ZONE offsets=\"\" >", u" offsets"), std::vector<int>{});
  EXPECT_EQ(readIntList(u"<DL_ZONE col=\"1\" >", u" offsets"), std::vector<int>{});
}

TEST(Attributes, WidenNarrowBaseNameAscii) {
  EXPECT_EQ(widen("ab1"), u"ab1");
  // Widening extends the sign of the byte: 0xE9 becomes U+FFE9, not U+00E9. Narrowing keeps the
  // low byte, so it undoes widening but loses other text, as U+0627 becomes 0x27.
  EXPECT_EQ(widen("\xE9"), u"\xFFE9");
  EXPECT_EQ(widen("\x80\x7F"), u"\xFF80\x7F");
  EXPECT_EQ(narrow(u"\xFFE9"), "\xE9");
  EXPECT_EQ(narrow(u"\u0627x"), "\x27x");
  EXPECT_EQ(narrow(u"\u00E9"), "\xE9");

  const struct {
    std::u16string path;
    std::u16string base;
  } kBase[] = {
      {u"C:\\data\\a/b.tif", u"b.tif"},
      {u"C:\\data/a\\b.tif", u"b.tif"},
      {u"dir/sub/c.xml", u"c.xml"},
      {u"Q:\\GroundTruth\\034\\\u0635.tif", u"\u0635.tif"},  // wide names stay whole
      {u"plain.tif", u"plain.tif"},
      {u"ends/", u""},
  };
  for (const auto& c : kBase) {
    SCOPED_TRACE(narrow(c.path));
    EXPECT_EQ(baseName(c.path), c.base);
  }

  EXPECT_TRUE(isAsciiText(u""));
  // The limit is U+0080 inclusive, one above the usual ASCII range; U+0081 is the first character
  // refused.
  EXPECT_TRUE(isAsciiText(u"abc\u0080"));
  EXPECT_FALSE(isAsciiText(u"ab\u0627"));
  EXPECT_FALSE(isAsciiText(u"\u0081"));
}
