#include <gtest/gtest.h>

#include "pagefile/path_text.h"
#include "texttools/word_order.h"

namespace {
// Two Arabic words: alef-beh and teh-theh.
constexpr char16_t kK1[] = u"\u0627\u0628";
constexpr char16_t kK2[] = u"\u062a\u062b";
}  // namespace

TEST(WordOrder, IsArabicWord) {
  const struct {
    const char16_t* word;
    bool arabic;
  } kCases[] = {
      {u"", true},
      {u"\u0621\u0669.", true},  // range ends and the full stop
      {u"\u0660\u0665", true},   // Arabic-Indic digits
      {u"\u0620", false},
      {u"\u066a", false},
      {u"\u060c", false},        // Arabic comma
      {u"\u06275", false},       // Arabic letter and ASCII digit
      {u"ab", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(pathBytes(c.word));
    EXPECT_EQ(isArabicWord(c.word), c.arabic);
  }
}

TEST(WordOrder, ReverseNonArabicMovesOtherWordsToTheFront) {
  const std::u16string k1 = kK1, k2 = kK2;
  const struct {
    std::u16string line;
    std::u16string expected;
  } kCases[] = {
      {k1 + u" " + k2 + u" " + k1, u" " + k1 + u"  " + k2 + u"  " + k1 + u" "},
      {k1 + u" 12 ab " + k2, u" ab  12  " + k1 + u"  " + k2 + u" "},
      {u"", u"  "},                                  // the empty line: one empty Arabic word
      {k1 + u" ab ", u" ab  " + k1 + u"   "},        // trailing blank: two more blanks
      {u"\tab\t\t" + k1, u" ab  " + k1 + u" "},      // tabs separate words too
      {k1 + u"5 x", u" x  " + k1 + u"5 "},           // a mixed word is not Arabic
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(pathBytes(c.line));
    EXPECT_EQ(reverseNonArabic(c.line), c.expected);
  }
}
