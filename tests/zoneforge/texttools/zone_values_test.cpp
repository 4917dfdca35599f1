/*
 * Runs two rewrites of a whole page, moving zones and turning digits into Arabic-Indic ones, and
 * compares the output byte for byte. Both read one file and write another, and both return 4 for
 * the four-line page, although only some of its lines change.
 */
#include <gtest/gtest.h>

#include "cli_harness.h"
#include "pagefile/path_text.h"
#include "texttools/indic_digits.h"
#include "texttools/zone_shift.h"
#include "wide_path.h"

using zftest::kBom;

namespace {


// The contents mix ASCII digits, an Arabic letter and U+06F5, a digit outside the target range.
// The last line has no line break, but gets one in the output.
const std::string kPage =
    "<?xml version=\"1.0\"?>\r\n"
    "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00001\" col=\"100\" row=\"50\" width=\"120\" "
    "contents=\"12 \xD8\xA7 \xDB\xB5\" > </DL_ZONE>\r\n"
    "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00002\" col=\"10\" row=\"5\" > </DL_ZONE>\r\n"
    "</YVEN>";

}  // namespace

TEST(ZoneShift, MovesEveryLineWithColAndRow) {
  zftest::TempDir dir;
  zftest::writeFile(dir.file("in.xml"), kPage);
  // The first offset goes to col and the second to row: 100 - 20 = 80 and 50 + 10 = 60. In the
  // second zone 10 - 20 gives -10, which is written as it is and not raised to 0.
  EXPECT_EQ(shiftZones(widePath(dir.file("in.xml")), -20, 10, widePath(dir.file("out.xml"))), 4);
  EXPECT_EQ(zftest::readFile(dir.file("out.xml")),
            kBom +
                "<?xml version=\"1.0\"?>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00001\" col=\"80\" row=\"60\" "
                "width=\"120\" contents=\"12 \xD8\xA7 \xDB\xB5\" > </DL_ZONE>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00002\" col=\"-10\" row=\"15\" > "
                "</DL_ZONE>\r\n"
                "</YVEN>\r\n");
}

TEST(ZoneShift, SumsBeyondIntAreWrittenWhole) {
  zftest::TempDir dir;
  zftest::writeFile(dir.file("in.xml"), "<DL_ZONE col=\"2147483647\" row=\"-2147483648\" >");
  // Both sums lie one step outside a 32-bit int, so they have to be formed in a wider type.
  shiftZones(widePath(dir.file("in.xml")), 1, -1, widePath(dir.file("out.xml")));
  EXPECT_EQ(zftest::readFile(dir.file("out.xml")),
            kBom + "<DL_ZONE col=\"2147483648\" row=\"-2147483649\" >\r\n");
}

TEST(IndicDigits, OnlyContentsDigitsChange) {
  EXPECT_EQ(indicDigitsOf(u"0123456789a\u06f5"),
            u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669a\u06f5");
  zftest::TempDir dir;
  zftest::writeFile(dir.file("in.xml"), kPage);
  // The digits in id, col, row and width must stay ASCII, since parseWholeNumber takes no others.
  EXPECT_EQ(toIndicDigits(widePath(dir.file("in.xml")), widePath(dir.file("once.xml"))), 4);
  const std::string once = zftest::readFile(dir.file("once.xml"));
  EXPECT_EQ(once, kBom +
                      "<?xml version=\"1.0\"?>\r\n"
                      "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00001\" col=\"100\" row=\"50\" "
                      "width=\"120\" contents=\"\xD9\xA1\xD9\xA2 \xD8\xA7 \xDB\xB5\" > "
                      "</DL_ZONE>\r\n"
                      "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00002\" col=\"10\" row=\"5\" > "
                      "</DL_ZONE>\r\n"
                      "</YVEN>\r\n");
  // A second run changes nothing but adds the final empty line of the read and write cycle.
  toIndicDigits(widePath(dir.file("once.xml")), widePath(dir.file("twice.xml")));
  // The text once already starts with a byte order mark, and the second run does not add another.
  EXPECT_EQ(zftest::readFile(dir.file("twice.xml")), once + "\r\n");
}
