#include <gtest/gtest.h>

#include <string>

#include "QORException.h"

TEST(QORException, ComposesFileLineAndText) {
  const struct {
    const char* file;
    int line;
    const char* expected;
  } kCases[] = {
      {"..\\src\\QORImage", 479, "QORImage:479: <X> t"},
      {"a\\b", 1, "b:1: <X> t"},
      {"\\b", 1, "\\b:1: <X> t"},  // a backslash at position 0 keeps the whole text
      {"plain", 7, "plain:7: <X> t"},
      {"..\\src\\QORImage", 0, "QORImage<X> t"},  // no line: no colon either
      {nullptr, 12, ":12: <X> t"},
      {nullptr, 0, "<X> t"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.expected);
    const QORException e(7, "<X> t", c.file, c.line);
    // Wrapping what() in std::string compares characters; two char pointers would compare
    // addresses and fail on equal text.
    EXPECT_EQ(std::string(e.what()), c.expected);
    EXPECT_EQ(e.qorGetErrorCode(), 7);
  }
}

TEST(QORException, CopyKeepsMessageAndCode) {
  const QORException original(13, "<Y> no memory", "..\\src\\QORBMPImage", 147);
  const QORException copy(original);
  EXPECT_STREQ(copy.what(), "QORBMPImage:147: <Y> no memory");
  EXPECT_EQ(copy.qorGetErrorCode(), 13);
}
