/*
 * Pins down which attribute of a zone or page line each key finds, since several keys for the same
 * attribute follow different matching rules. The first test reads lines on which those rules give
 * different answers; the second checks that writing and list reading find their place by the same
 * rules. Swapping one key for another in calling code can therefore change which value is read or
 * overwritten.
 */
#include "pagefile/zone_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pagefile/attributes.h"

namespace {

// Every key on lines where the rules part: the keys of one attribute stand next to each other,
// so that a row shows which one a mode reading the line would have seen.
TEST(ZoneAttributes, EachKeyKeepsItsOwnRule) {
  // A bare key matches its name anywhere and takes the next quoted value, so kId finds the "id" in
  // width="5" and reads 5. A key that wants a blank in front rules out xcontents but still accepts
  // contentsX. An exact key also needs '=' right after the name, and therefore misses an attribute
  // written with a blank before '='.
  const struct {
    AttributeKey key;
    const char16_t* line;
    const char16_t* value;
    // Kept apart from the value because an empty value has two meanings: a missing attribute reads
    // as empty, and so does status=>, which is present.
    bool present;
    const char* why;
  } kCases[] = {
      {kContents, u"<Z xcontents=\"a\" contents=\"b\">", u"a", true, "bare: inside a longer name"},
      {kContentsAfterBlank, u"<Z xcontents=\"a\" contents=\"b\">", u"b", true, "after a blank"},
      {kContentsExact, u"<Z xcontents=\"a\" contents=\"b\">", u"b", true, "exact"},
      {kContents, u"<Z contentsX=\"a\" contents=\"b\">", u"a", true, "bare: a longer name"},
      {kContentsAfterBlank, u"<Z contentsX=\"a\" contents=\"b\">", u"a", true,
       "after a blank still finds a name that starts with it"},
      {kContentsExact, u"<Z contentsX=\"a\" contents=\"b\">", u"b", true, "exact"},
      {kContents, u"<Z contents =\"a\">", u"a", true, "a blank before '='"},
      {kContentsExact, u"<Z contents =\"a\">", u"", false, "exact needs '=' right after"},
      {kOffsets, u"<Z woffsets=\"1 \" offsets=\"3,4\">", u"3,4", true, "never woffsets"},
      {kOffsetsExact, u"<Z woffsets=\"1 \" offsets=\"3,4\">", u"3,4", true, "exact"},
      {kWoffsets, u"<Z woffsets=\"1 \" offsets=\"3,4\">", u"1 ", true, "after a blank"},
      {kWoffsets, u"<Z woffsets =\"2\">", u"2", true, "a blank before '='"},
      {kWoffsetsExact, u"<Z woffsets =\"2\">", u"", false, "exact needs '=' right after"},
      {kAlignscoreExact, u"<Z alignscore=\"0.50\">", u"0.50", true, "the cc modes' score"},
      {kCutscores, u"<Z xcutscores=\"0.1\" cutscores=\"0.2,0.9\">", u"0.2,0.9", true,
       "one confidence per cut; never a longer name"},
      {kCutscores, u"<Z cutscores =\"0.2\">", u"", false, "the quote right after '='"},
      {kId, u"<Z width=\"5\" id=\"7\">", u"5", true, "bare: the id inside width"},
      {kIdExact, u"<Z width=\"5\" id=\"7\">", u"7", true, "exact"},
      {kNextZoneId, u"<Z nextZoneID =\"4\">", u"4", true, "bare"},
      {kNextZoneIdExact, u"<Z nextZoneID =\"4\">", u"", false, "exact needs '=' right after"},
      {kStatus, u"<Z substatus=\"x\" status=\"OK\">", u"x", true, "bare: inside a longer name"},
      {kStatusExact, u"<Z substatus=\"x\" status=\"OK\">", u"OK", true, "exact"},
      {kSrc, u"<P imgsrc=\"a.tif\" src=\"b.tif\">", u"a.tif", true, "bare"},
      {kSrcExact, u"<P imgsrc=\"a.tif\" src=\"b.tif\">", u"b.tif", true, "exact"},
      {kPolygonExact, u"<Z xpolygon=\"1,1\" polygon=\"0,0 9,0 9,5\">", u"0,0 9,0 9,5", true,
       "exact"},
      {kCol, u"<Z colour=\"red\" col=\"3\">", u"red", true, "bare"},
      {kColExact, u"<Z colour=\"red\" col=\"3\">", u"3", true, "exact"},
      {kRow, u"<Z arrow=\"up\" row=\"2\">", u"up", true, "bare"},
      {kRowExact, u"<Z arrow=\"up\" row=\"2\">", u"2", true, "exact"},
      {kWidth, u"<Z linewidth=\"1\" width=\"9\">", u"1", true, "bare"},
      {kWidthExact, u"<Z linewidth=\"1\" width=\"9\">", u"9", true, "exact"},
      {kHeight, u"<Z xheight=\"1\" height=\"8\">", u"1", true, "bare"},
      {kHeightExact, u"<Z xheight=\"1\" height=\"8\">", u"8", true, "exact"},
      {kYvenType, u"<P yven_type=\"DL_PAGE\">", u"DL_PAGE", true, "bare"},
      {kStatusExact, u"<Z status=>", u"", true, "present without a value"},
      {kPolygonExact, u"<Z contents=\"a polygon=&quot;1,1&quot;\" polygon=\"0,0 4,0 4,2\">",
       u"0,0 4,0 4,2", true, "exact with its quote: not inside an escaped value"},
      {kBaselineExact, u"<Z baselines=\"x\" baseline=\"9,5 0,5\">", u"9,5 0,5", true, "exact"},
  };
  for (const auto& c : kCases) {
    // Narrowing the name unit by unit works because attribute names are ASCII.
    SCOPED_TRACE(std::string(c.key.name.begin(), c.key.name.end()) + ": " + c.why);
    EXPECT_EQ(getAttribute(c.line, c.key), c.value);
    EXPECT_EQ(hasAttribute(c.line, c.key), c.present);
  }
}

TEST(ZoneAttributes, SettingWritesTheNeedleWhereItIsFound) {
  const struct {
    AttributeKey key;
    std::u16string line;
    // Matters when the key is not found: true appends the attribute before the closing bracket,
    // false leaves the line as it was. When the key is found the value is replaced either way.
    bool add;
    std::u16string expected;
  } kCases[] = {
      {kId, u"<Z col=\"1\" >", true, u"<Z col=\"1\" id=\"9\" >"},
      {kId, u"<Z width=\"5\" >", true, u"<Z width=\"9\" >"},  // bare: the id inside width
      {kStatus, u"<Z col=\"1\" >", false, u"<Z col=\"1\" >"},
      {kOffsets, u"<Z woffsets=\"1\" offsets=\"2\" >", false,
       u"<Z woffsets=\"1\" offsets=\"9\" >"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.key.name.begin(), c.key.name.end()));
    std::u16string line = c.line;
    // Writing follows the same match as reading. With kId on a line that has just width="5", the
    // width becomes 9 and no id is added, even though adding is allowed.
    setAttribute(line, c.key, u"9", c.add);
    EXPECT_EQ(line, c.expected);
  }
  // The list ends at the first item that is not a number, so the 4 after x is not reached. The 0
  // in woffsets does not appear either, because kOffsets passes over the longer name.
  EXPECT_EQ(readIntList(u"<Z woffsets=\"0 \" offsets=\"3,x,4\">", kOffsets),
            (std::vector<int>{3}));
}

}  // namespace
