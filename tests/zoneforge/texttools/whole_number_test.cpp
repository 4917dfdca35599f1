/*
 * Sets apart three ways of judging numeric text. parseWholeNumber wants the entire text to be one
 * int, blanks around it aside, startsWithNumber asks only for a number at the front, and
 * isDigitRun wants a non-empty run of ASCII digits. The same text can pass one and fail another,
 * as 12abc does.
 */
#include <gtest/gtest.h>

#include <optional>

#include "texttools/whole_number.h"

TEST(WholeNumber, TellsNumbersFromTextThatStartsWithOne) {
  const struct {
    const char* text;
    // The smallest int is spelled -2147483647 - 1 in the table because 2147483648, before the
    // minus is applied, does not fit an int.
    std::optional<int> expected;
  } kCases[] = {
      {"7", 7},
      {"00007", 7},
      {"  -12\t", -12},
      {"+3", 3},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},  // beyond int
      {"99999999999999999999", std::nullopt},
      {"12abc", std::nullopt},  // toInt would give 12
      {"None", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseWholeNumber(std::string_view(c.text)), c.expected);
  }
}

TEST(WholeNumber, WideTextOutsideAsciiIsNoNumber) {
  EXPECT_EQ(parseWholeNumber(std::u16string_view(u"00042")), 42);
  // U+0637 narrows to the byte of the digit 7; it must not read as 7.
  EXPECT_EQ(parseWholeNumber(std::u16string_view(u"\u0637")), std::nullopt);
  // U+0667 is a real seven, the Arabic-Indic one, yet only ASCII digits count.
  EXPECT_EQ(parseWholeNumber(std::u16string_view(u"\u0667")), std::nullopt);
  EXPECT_TRUE(isDigitRun(std::u16string_view(u"0123")));
  EXPECT_FALSE(isDigitRun(std::u16string_view(u"01\u06373")));
  EXPECT_FALSE(isDigitRun(std::u16string_view(u"")));
}

// A sign counts only with a digit right behind it, so "- 3" fails while blanks before the sign do
// no harm.
TEST(WholeNumber, StartsWithNumberTellsWhenToIntReadsOne) {
  const struct {
    const char* text;
    bool expected;
  } kCases[] = {
      {"12abc", true}, {" \t-3", true}, {"+0", true},   {"None", false},
      {"", false},     {"-", false},    {"- 3", false}, {"x12", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(startsWithNumber(c.text), c.expected);
  }
}
