/*
 * Checks two classifiers that say yes as soon as one character of the text belongs to their class,
 * so empty text gets a no from both, and the building of a word file's path from its folder.
 */
#include <gtest/gtest.h>

#include "pagefile/path_text.h"
#include "texttools/word_classifiers.h"

TEST(WordClassifiers, PunctuationIsAsciiPunctuationButBackslashPlusRightQuote) {
  const std::u16string all = u"!@#$%^&*()`~{}[]:\u201d\";'<?>,./|-=_+";
  // ASCII has 32 punctuation characters; without the backslash and with U+201D the count is 32
  // again.
  ASSERT_EQ(all.size(), 32u);
  for (char16_t c : all) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_TRUE(hasPunctuation(std::u16string(1, c)));
  }
  const char16_t* const kNot[] = {u"\\", u"\u060c", u"\u061f", u"\u201c", u"abc 019", u""};
  for (const char16_t* text : kNot) {
    SCOPED_TRACE(pathBytes(text));
    EXPECT_FALSE(hasPunctuation(text));
  }
  EXPECT_TRUE(hasPunctuation(u"\u0627\u0628."));
}

TEST(WordClassifiers, DigitsAreAsciiAndArabicIndic) {
  // U+0660 and U+0669 are the ends of the accepted range, and U+066A is the first character past
  // it.
  const struct {
    const char16_t* text;
    bool digits;
  } kCases[] = {
      {u"0", true},        {u"x9", true},        {u"\u0660", true},
      {u"\u0665", true},   {u"\u0669", true},    {u"\u066a", false},
      {u"\u06f5", false},  // Extended Arabic-Indic digit five
      {u"\u0627\u0628", false},
      {u"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(pathBytes(c.text));
    EXPECT_EQ(hasDigits(c.text), c.digits);
  }
}

TEST(WordClassifiers, WordFileOfJoinsWithASlash) {
  EXPECT_EQ(wordFileOf(u"words/0001"), u"words/0001/word.txt");
  // The slash is added without a look at how the folder ends.
  EXPECT_EQ(wordFileOf(u"words/0001/"), u"words/0001//word.txt");
}
