/*
 * Compares several integer readers that differ in what they accept and in how they report failure.
 * Some return a plain int, others an optional, and two take a position that they move past what
 * they read, so that repeated calls walk through a list or a file name. Running each text through
 * all of them shows where swapping one reader for another would change a result.
 */
#include "pagefile/int_readers.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace {

constexpr std::optional<int> kNone = std::nullopt;

// Widens char by char, which is right only for the ASCII texts of the table.
std::u16string ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Every reader on the same texts, so that the rules can be compared row by row.
TEST(IntReaders, EachReaderKeepsItsOwnRule) {
  const struct {
    const char* text;
    // Without a number toInt gives -1 and atoiClamped gives 0. Both clamp, so 2147483648 becomes
    // INT_MAX where the optional readers return none.
    int toInt;
    int atoiClamped;
    // Tells a real zero from atoiClamped's 0 for "None"; it stays true for numbers beyond int.
    bool startsWithNumber;
    std::optional<int> wholeNumber;
    std::optional<int> rangedInt;
    std::optional<int> dashSeparated;
    const char* why;
  } kCases[] = {
      {"", -1, 0, false, kNone, kNone, kNone, "empty: toInt's -1 is a missing attribute"},
      {"42", 42, 42, true, 42, 42, 42, "a plain number"},
      {"007", 7, 7, true, 7, 7, 7, "leading zeros"},
      {"  -12\t", -12, -12, true, -12, -12, 12, "the dash reader skips '-' as a separator"},
      {"+8", 8, 8, true, 8, 8, 8, "a plus sign"},
      {"\n7", 7, 7, true, kNone, 7, 7, "a whole number allows only blanks and tabs around it"},
      {"12abc", 12, 12, true, kNone, 12, 12, "only the whole-number reader refuses a tail"},
      {"1 2", 1, 1, true, kNone, 1, 1, "a second number is a tail too"},
      {"12-34", 12, 12, true, kNone, 12, 12, "each reader stops at the dash"},
      {"None", -1, 0, false, kNone, kNone, kNone, "no number"},
      {"-", -1, 0, false, kNone, kNone, kNone, "a sign without digits"},
      {"- 3", -1, 0, false, kNone, kNone, 3, "blanks after the sign end it, except as dashes"},
      {"2147483647", INT_MAX, INT_MAX, true, INT_MAX, INT_MAX, INT_MAX, "the largest int"},
      {"2147483648", INT_MAX, INT_MAX, true, kNone, kNone, kNone, "beyond int: clamped or none"},
      {"-2147483648", INT_MIN, INT_MIN, true, INT_MIN, INT_MIN, kNone,
       "the smallest int; without its sign it is beyond int"},
      {"99999999999999999999", INT_MAX, INT_MAX, true, kNone, kNone, kNone, "far beyond int"},
      {"-99999999999", INT_MIN, INT_MIN, true, kNone, kNone, kNone, "far below int"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\": " + c.why);
    EXPECT_EQ(toInt(c.text), c.toInt);
    EXPECT_EQ(atoiClamped(c.text), c.atoiClamped);
    EXPECT_EQ(startsWithNumber(c.text), c.startsWithNumber);
    EXPECT_EQ(parseWholeNumber(std::string_view(c.text)), c.wholeNumber);
    EXPECT_EQ(parseWholeNumber(std::u16string_view(ascii(c.text))), c.wholeNumber);
    size_t pos = 0;
    EXPECT_EQ(readRangedInt(c.text, pos), c.rangedInt);
    // The previous reader may have moved the position, so it goes back to the start.
    pos = 0;
    EXPECT_EQ(readDashSeparatedNumber(ascii(c.text), pos), c.dashSeparated);
  }
}

TEST(IntReaders, PositionReadersMovePastTheDigitsOnly) {
  const std::u16string name = u"012-034-00056.xml";
  size_t pos = 0;
  EXPECT_EQ(readDashSeparatedNumber(name, pos), 12);
  EXPECT_EQ(readDashSeparatedNumber(name, pos), 34);
  EXPECT_EQ(readDashSeparatedNumber(name, pos), 56);
  // The digits of 034 end at index 7 and those of 00056 at 13, on the dot. No number follows in
  // ".xml", so the next call returns none.
  EXPECT_EQ(pos, 13u);
  EXPECT_EQ(readDashSeparatedNumber(name, pos), kNone);

  const std::string list = " 10\t-20 x";
  pos = 0;
  EXPECT_EQ(readRangedInt(list, pos), 10);
  // Here the dash is a sign, so the result is -20; readDashSeparatedNumber would return 20. The
  // digits end at index 7.
  EXPECT_EQ(readRangedInt(list, pos), -20);
  EXPECT_EQ(pos, 7u);
  EXPECT_EQ(readRangedInt(list, pos), kNone);
  EXPECT_EQ(pos, 7u);  // unchanged when nothing is read
}

TEST(IntReaders, WideTextOutsideAsciiIsNoNumber) {
  EXPECT_EQ(parseWholeNumber(std::u16string_view(u"00042")), 42);
  // U+0637 narrows to the byte of the digit 7; it must not read as 7.
  EXPECT_EQ(parseWholeNumber(std::u16string_view(u"\u0637")), kNone);
  // U+0667 is the Arabic-Indic digit seven; only the ASCII digits 0 to 9 count.
  EXPECT_EQ(parseWholeNumber(std::u16string_view(u"\u0667")), kNone);
  size_t pos = 0;
  EXPECT_EQ(readDashSeparatedNumber(u"\u0661\u0662", pos), kNone);
  EXPECT_TRUE(isDigitRun(std::u16string_view(u"0123")));
  EXPECT_FALSE(isDigitRun(std::u16string_view(u"01\u06373")));
  EXPECT_FALSE(isDigitRun(std::u16string_view(u"")));
  EXPECT_TRUE(isDigitRun(std::string_view("0123")));
  EXPECT_FALSE(isDigitRun(std::string_view("+1")));
}

}  // namespace
