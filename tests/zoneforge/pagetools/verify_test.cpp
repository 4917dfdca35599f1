/*
 * Tests verifyReadingOrder, which follows the nextZoneID links from zone to zone and compares the
 * contents with the words of a plain text. The helpers zone and verify build both inputs and
 * return the report, so a case is just a text, some zone lines and the expected message. A full
 * match is reported as 99999; otherwise the message tells what is wrong with the inputs or where
 * the chain or the comparison broke off.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli_harness.h"
#include "pagefile/path_text.h"
#include "pagetools/verify_reading_order.h"
#include "wide_path.h"

namespace {


// zone is a word zone line; an empty `next` or `status` leaves the attribute out.
std::string zone(const std::string& id, const std::string& next, const std::string& contents,
                 const std::string& status = "") {
  // Contents go in as they are, so a case that needs escaped text must pass it already escaped.
  std::string line = "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"" + id + "\" segmentation=\"word\" " +
                     "col=\"1\" row=\"2\" width=\"3\" height=\"4\" contents=\"" + contents +
                     "\" offsets=\"\"";
  if (!status.empty()) line += " status=\"" + status + "\"";
  if (!next.empty()) line += " nextZoneID=\"" + next + "\"";
  return line + " > </DL_ZONE>\r\n";
}

std::string verify(const zftest::TempDir& dir, const std::string& source,
                   const std::string& zones) {
  zftest::writeFile(dir.file("source.txt"), source);
  zftest::writeFile(dir.file("words.xml"), "<YVEN>\r\n" + zones + "</YVEN>\r\n");
  std::ostringstream out;
  // The page is the first argument here, whereas verify itself takes the source first.
  verifyReadingOrder(widePath(dir.file("words.xml")), widePath(dir.file("source.txt")), out);
  return out.str();
}

}  // namespace

TEST(Verify, ReportsTheFirstProblemOrSuccess) {
  // Zone 1 is the start, as it has a successor and no other zone points to it. With two words the
  // check ends at zone 2 and ignores zone 3; with four it runs out of links at zone 3.
  const std::string chain = zone("1", "2", "alif") + zone("2", "3", "ba") + zone("3", "", "ta");
  // A zone marked EXTRA is reported only if it has a successor, and then ahead of the second start
  // it would make. The id None must not be read as 0: zone 0 would then lead to zone 1 and become
  // a start, giving a content mismatch instead of no order. A chain that reaches an absent zone
  // with words left is a mismatch under the absent number.
  const struct {
    const char* why;
    std::string source;
    std::string zones;
    std::string expected;
  } kCases[] = {
      {"all words match", "alif ba\r\nta", chain, "99999\n"},
      {"fewer words", "alif\tba", chain, "99999\n"},
      {"mismatch", "alif ba ta",
       zone("1", "2", "alif") + zone("2", "3", "x") + zone("3", "", "ta"),
       "Zone 2 : Content Mismatch \n"},
      {"more words than zones", "alif ba ta tha", chain, "Zone 3 : Reading Order Incomplete\n"},
      {"two starts", "a", zone("5", "6", "a") + zone("1", "2", "a"),
       "Zone 1: Multiple Reading Orders\nZone 5: Multiple Reading Orders\n"},
      {"cycle of three", "a", zone("1", "2", "a") + zone("2", "3", "a") + zone("3", "1", "a"),
       "Cycle Found in Reading Order\n"},
      {"cycle of two", "a", zone("1", "2", "a") + zone("2", "1", "a"),
       "No Reading Order Found\n"},
      {"no zones", "a", "", "No Reading Order Found\n"},
      {"no words", " \r\n\t", chain, "cannot open source txt\n"},
      {"extra with successor", "alif", zone("1", "2", "alif") + zone("9", "3", "x", "EXTRA"),
       "Zone 9 : Extra in Stream\n"},
      {"extra without successor is left out", "alif ba ta",
       zone("1", "2", "alif") + zone("7", "", "x", "EXTRA") + zone("2", "3", "ba") +
           zone("3", "", "ta"),
       "99999\n"},
      {"escaped contents match", "a&b <c>",
       zone("1", "2", "a&amp;b") + zone("2", "", "&lt;c&gt;"), "99999\n"},
      {"plain contents match too", "a&b c", zone("1", "2", "a&b") + zone("2", "", "c"),
       "99999\n"},
      {"a single zone has no start", "a", zone("1", "", "a"), "No Reading Order Found\n"},
      {"ids with leading zeros", "alif ba", zone("00001", "00002", "alif") + zone("00002", "", "ba"),
       "99999\n"},
      // Values are read as toInt reads them; text that does not begin with a number links to
      // no zone.
      {"numbers at the front of values count", "alif ba ta",
       zone("1", "2", "alif") + zone("2abc", "3x", "ba") + zone(" 3", "", "ta"), "99999\n"},
      {"successor not a number ends the chain", "alif ba ta",
       zone("1", "2", "alif") + zone("2", "x3", "ba") + zone("3", "", "ta"),
       "Zone 2 : Reading Order Incomplete\n"},
      {"id not a number is never reached", "alif ba",
       zone("1", "2", "alif") + zone("abc", "", "ba"), "Zone 2 : Content Mismatch \n"},
      {"id None is not zone 0", "alif", zone("None", "1", "x") + zone("1", "", "alif"),
       "No Reading Order Found\n"},
      {"negative successor is not a free pass", "alif ba ta",
       zone("1", "2", "alif") + zone("2", "-5", "ba"), "Zone 2 : Reading Order Incomplete\n"},
  };
  zftest::TempDir dir;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(verify(dir, c.source, c.zones), c.expected);
  }
}

TEST(Verify, MissingSourceOrPage) {
  zftest::TempDir dir;
  std::ostringstream out;
  // Both files are missing, and only the source is reported, with the same message as for a source
  // without words.
  verifyReadingOrder(widePath(dir.file("none.xml")), widePath(dir.file("none.txt")), out);
  EXPECT_EQ(out.str(), "cannot open source txt\n");
  zftest::writeFile(dir.file("source.txt"), "a");
  out.str("");
  verifyReadingOrder(widePath(dir.file("none.xml")), widePath(dir.file("source.txt")), out);
  // A missing page gives the same report as a page without zones.
  EXPECT_EQ(out.str(), "No Reading Order Found\n");
}

TEST(Verify, HugeIdsDoNotWalkEveryNumber) {
  zftest::TempDir dir;
  // The second id is the largest 32-bit signed value, so a loop or table over all numbers up to it
  // would be very slow or large, and stepping past it would overflow an int.
  EXPECT_EQ(verify(dir, "a b", zone("2147483646", "2147483647", "a") + zone("2147483647", "", "b")),
            "99999\n");
}
