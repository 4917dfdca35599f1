/*
 * Pins down how the cutter turns command-line words into integers, angles, corner lists and its
 * component options, and which words it refuses. A refusal has to arrive as a CutterFailure. A
 * single number may carry trailing text, as in "12abc", while a corner list with a stray character
 * is refused as a whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutter_arguments.h"
#include "cutter_failure.h"

TEST(CutterArguments, IntegersReadAsPercentD) {
  const struct {
    const char* text;
    int value;
  } kCases[] = {
      {"12", 12},
      {"  -7", -7},
      {"+3", 3},
      {"12abc", 12},  // what follows the digits is ignored
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseIntArgument(c.text, "x"), c.value);
  }
}

TEST(CutterArguments, NonNumbersAreRefusedWithTheirText) {
  // 2147483648 is one above the largest int, so an out-of-range number must be refused rather than
  // wrapped or clamped. A lone sign has no digits and counts as no number.
  for (const char* text : {"", "abc", "-", "2147483648", "99999999999999999999"}) {
    SCOPED_TRACE(text);
    try {
      parseIntArgument(text, "-filter");
      ADD_FAILURE() << "accepted";
    } catch (const CutterFailure& failure) {
      EXPECT_EQ(std::string(failure.what()),
                std::string("invalid number for -filter: \"") + text + "\"");
    }
  }
}

TEST(CutterArguments, AnglesAreFiniteFloats) {
  EXPECT_FLOAT_EQ(parseAngleArgument("30"), 30.0f);
  EXPECT_FLOAT_EQ(parseAngleArgument("-12.5deg"), -12.5f);
  // The C library's strtof accepts the words for nan and infinity, and 1e99 is beyond the largest
  // float (about 3.4e38), so the result has to be checked for being finite too.
  for (const char* text : {"", "deg", "nan", "inf", "-infinity", "1e99"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parseAngleArgument(text), CutterFailure);
  }
}

TEST(CutterArguments, CornerListsAreReadInPairs) {
  const struct {
    const char* text;
    Polygon corners;
  } kCases[] = {
      {"10 10 50 10 50 40", {{10, 10}, {50, 10}, {50, 40}}},
      {"  1\t2\n3 4 5 ", {{1, 2}, {3, 4}}},  // the odd last number is dropped
      {"-1 -2", {{-1, -2}}},
      {"", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseCornerList(c.text), c.corners);
  }
  // In "1,2 3 4" the comma follows a good number, yet the list is refused instead of ending early
  // at 1.
  for (const char* text : {"1 2 x 4", "1,2 3 4", "1 99999999999"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parseCornerList(text), CutterFailure);
  }
}

TEST(CutterArguments, ComponentOptions) {
  const struct {
    std::vector<std::string> args;
    std::string text;
    std::string image;
    int filter;
  } kCases[] = {
      {{"zonecut", "-poly", "page.tif"}, "", "", 5},
      {{"zonecut", "-poly", "page.tif", "-filter", "0", "-txt", "a.txt", "-img", "a.tif"},
       "a.txt", "a.tif", 0},
      // A later occurrence wins.
      {{"zonecut", "-box", "page.tif", "-filter", "3", "-filter", "9"}, "", "", 9},
      // An option word in the last position has no value and is ignored.
      {{"zonecut", "-poly", "page.tif", "-txt", "a.txt", "-txt"}, "a.txt", "", 5},
      // Options are found anywhere, even before the image path; a value may look like an
      // option and is then also read as one.
      {{"zonecut", "-poly", "-txt", "-img", "out.tif"}, "-img", "out.tif", 5},
  };
  for (const auto& c : kCases) {
    // The argument counts are 3, 9, 7, 6 and 5, all different, so the count alone tells which case
    // failed.
    SCOPED_TRACE(c.args.size());
    const ComponentOptions options = parseComponentOptions(c.args);
    EXPECT_EQ(options.textPath, c.text);
    EXPECT_EQ(options.imagePath, c.image);
    EXPECT_EQ(options.filter, c.filter);
  }
  EXPECT_THROW(parseComponentOptions({"zonecut", "-box", "p.tif", "-filter", "many"}),
               CutterFailure);
}
