/*
 * Gives layoutZones zone elements as UTF-16 text and checks the lines, words and glyphs it
 * derives. A zone may be a whole line, cut into parts by its offsets attribute, or a single word
 * that is first grouped with its neighbours into a line. Which attributes are present decides how
 * the tokens of contents are joined and whether cuts separate words or glyphs. Offsets count from
 * the zone's left edge, while the resulting boxes are in page columns.
 */
#include "pagexml/zone_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Arabic PAWs: alef, beh+noon ("abn" written as two PAWs), beh+alef, beh.
const std::u16string kAlef = u"\u0627";
const std::u16string kBehNoon = u"\u0628\u0646";
const std::u16string kBehAlef = u"\u0628\u0627";
const std::u16string kBeh = u"\u0628";

// Attributes are inserted as they stand, so markup characters in a value must already be escaped.
// All zones made here share the id "None" and have no chain unless the attributes add one.
std::u16string zone(const std::u16string& attributes) {
  return u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" " + attributes +
         u"> </DL_ZONE>";
}

}  // namespace

// The cuts 10, 30 and 60 divide the width of 80 into 0..10, 10..30, 30..60 and 60..80. Read from
// the right, alef gets 60..80 and thus page column 160. The boundary after separator 1 is the
// second cut from the right, 30, so the first word spans 30..80 and the second 0..30.
TEST(ZoneLayout, PawCutsGiveWordsOfGlyphsAndTheTypedText) {
  // -paw output of "alef beh-noon  beh-alef beh": four PAWs, three cuts, word boundary after
  // separator 1. Token 0 takes the rightmost segment.
  const auto lines = layoutZones({zone(u"col=\"100\" row=\"50\" width=\"80\" height=\"20\" "
                                       u"offsets=\"10,30,60\" contents=\"" + kAlef + u" " +
                                       kBehNoon + u" " + kBehAlef + u" " + kBeh +
                                       u"\" woffsets=\"1 \" alignscore=\"0.75\" ")});
  ASSERT_EQ(lines.size(), 1u);
  const LayoutLine& line = lines[0];
  EXPECT_EQ(line.box, (PageBox{100, 50, 80, 20}));
  // The PAWs of one word are joined without a space, and a single space separates the words.
  EXPECT_EQ(line.text, kAlef + kBehNoon + u" " + kBehAlef + kBeh);
  EXPECT_EQ(line.confidence, 0.75);
  ASSERT_EQ(line.words.size(), 2u);
  EXPECT_EQ(line.words[0].text, kAlef + kBehNoon);
  EXPECT_EQ(line.words[0].box, (PageBox{130, 50, 50, 20}));  // columns 30..80 of the zone
  ASSERT_EQ(line.words[0].glyphs.size(), 2u);
  EXPECT_EQ(line.words[0].glyphs[0].box, (PageBox{160, 50, 20, 20}));
  EXPECT_EQ(line.words[0].glyphs[0].text, kAlef);
  EXPECT_EQ(line.words[0].glyphs[1].box, (PageBox{130, 50, 30, 20}));
  EXPECT_EQ(line.words[1].text, kBehAlef + kBeh);
  EXPECT_EQ(line.words[1].box, (PageBox{100, 50, 30, 20}));
}

// An empty attribute is not the same as a missing one. With woffsets="" the two PAWs belong to one
// word and are joined, while without it the same contents keep their space. In the fourth case
// three tokens would need two cuts and there is one: the text still follows woffsets and joins b
// and c, but no words are made.
TEST(ZoneLayout, LineZonesByTheModeThatCutThem) {
  const struct {
    std::u16string attributes;
    std::u16string text;
    std::vector<std::u16string> words;
    size_t glyphsInFirstWord;
    const char* why;
  } kCases[] = {
      {u"col=\"0\" row=\"0\" width=\"90\" height=\"9\" offsets=\"30,60\" contents=\"ab cd ef\" "
       u"status=\"\" ",
       u"ab cd ef", {u"ab", u"cd", u"ef"}, 0, "-segword: the tokens are words"},
      {u"col=\"0\" row=\"0\" width=\"90\" height=\"9\" offsets=\"30\" contents=\"" + kAlef + u" " +
           kBeh + u"\" ",
       kAlef + u" " + kBeh, {}, 0, "-solopaw: PAWs whose words are unknown"},
      {u"col=\"0\" row=\"0\" width=\"90\" height=\"9\" offsets=\"\" contents=\"" + kAlef + u" " +
           kBeh + u"\" woffsets=\"\" ",
       kAlef + kBeh, {}, 0, "-paw without cuts still joins the PAWs of a word"},
      {u"col=\"0\" row=\"0\" width=\"90\" height=\"9\" offsets=\"30\" contents=\"a b c\" "
       u"woffsets=\"0 \" ",
       u"a bc", {}, 0, "cuts that do not pair with the tokens give no words"},
      {u"col=\"0\" row=\"0\" width=\"90\" height=\"9\" offsets=\"\" contents=\"x &amp; &lt;y&gt;\" ",
       u"x & <y>", {}, 0, "contents are unescaped"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const auto lines = layoutZones({zone(c.attributes)});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.text);
    // The sizes have to agree before the loop below indexes both lists.
    ASSERT_EQ(lines[0].words.size(), c.words.size());
    for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(lines[0].words[i].text, c.words[i]);
  }
}

// The opposite direction to the Arabic zones: the first token takes the leftmost part, 0..30, and
// the second takes 30..90.
TEST(ZoneLayout, AsciiTokensRunLeftToRight) {
  const auto lines = layoutZones({zone(u"col=\"0\" row=\"0\" width=\"90\" height=\"9\" "
                                       u"offsets=\"30\" contents=\"ab cd\" status=\"\" ")});
  ASSERT_EQ(lines[0].words.size(), 2u);
  EXPECT_EQ(lines[0].words[0].box, (PageBox{0, 0, 30, 9}));
  EXPECT_EQ(lines[0].words[1].box, (PageBox{30, 0, 60, 9}));
}

TEST(ZoneLayout, WordZonesGroupIntoLinesInChainOrder) {
  // Two lines of -splitword zones, listed out of order; the chain says a b c / d e.
  const auto word = [](std::u16string id, std::u16string next, std::u16string geometry,
                       std::u16string text) {
    // Builds a zone with an id of its own. An empty `next` omits nextZoneID altogether, which
    // marks the end of the chain.
    return u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"" + id + u"\" segmentation=\"word\" " +
           geometry + u" contents=\"" + text + u"\" offsets=\"\"" +
           (next.empty() ? u"" : u" nextZoneID=\"" + next + u"\"") + u"> </DL_ZONE>";
  };
  // The chain runs 1, 2, 3, 4, 5 without a break, so the split between c and d has to come from
  // the positions: c ends at row 30 and d starts at row 100. The box of the first line encloses
  // its three words, columns 50 to 170 and rows 0 to 30.
  const auto lines = layoutZones({
      word(u"4", u"5", u"col=\"150\" row=\"100\" width=\"20\" height=\"30\"", u"d"),
      word(u"2", u"3", u"col=\"100\" row=\"0\" width=\"20\" height=\"30\"", u"b"),
      word(u"1", u"2", u"col=\"150\" row=\"2\" width=\"20\" height=\"26\"", u"a"),
      // A small word low in its line still joins it.
      word(u"5", u"", u"col=\"100\" row=\"105\" width=\"20\" height=\"10\"", u"e"),
      word(u"3", u"4", u"col=\"50\" row=\"10\" width=\"20\" height=\"20\"", u"c"),
  });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, u"a b c");
  EXPECT_EQ(lines[0].box, (PageBox{50, 0, 120, 30}));
  EXPECT_EQ(lines[1].text, u"d e");
  ASSERT_EQ(lines[1].words.size(), 2u);
  EXPECT_EQ(lines[1].words[1].box, (PageBox{100, 105, 20, 10}));
}

// The offset 15 in a zone at column 60 is page column 75. Alef takes the part to its right,
// 75..100, and beh-noon the part to its left, 60..75. The second zone is a single uncut PAW and
// gets no glyphs.
TEST(ZoneLayout, WordZoneOfPawsJoinsThemAndCutsThemIntoGlyphs) {
  // -word output: two words side by side; the right one keeps its PAWs apart and one cut.
  const auto lines = layoutZones({
      zone(u"col=\"60\" row=\"0\" width=\"40\" height=\"10\" offsets=\"15\" contents=\"" + kAlef +
           u" " + kBehNoon + u"\" "),
      zone(u"col=\"0\" row=\"0\" width=\"50\" height=\"10\" offsets=\"\" contents=\"" + kBeh +
           u"\" "),
  });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, kAlef + kBehNoon + u" " + kBeh);
  ASSERT_EQ(lines[0].words[0].glyphs.size(), 2u);
  EXPECT_EQ(lines[0].words[0].glyphs[0].box, (PageBox{75, 0, 25, 10}));
  EXPECT_EQ(lines[0].words[0].glyphs[1].text, kBehNoon);
  EXPECT_TRUE(lines[0].words[1].glyphs.empty());
}

// A part is closed by the cut at its far end in reading direction. In the first case the cuts 60,
// 30 and 10 have the values 0.6, 0.9 and 0.2, which go to the first three PAWs from the right. The
// first word ends at cut 30 and takes 0.9. The last part of a line has no cut after it and stays
// without a value.
TEST(ZoneLayout, EachPartTakesTheConfidenceOfTheCutThatClosesIt) {
  using Confidences = std::vector<std::optional<double>>;
  const std::optional<double> kNone;
  const struct {
    std::u16string attributes;
    Confidences glyphs;  // every glyph of every word, in reading order
    Confidences words;
    const char* why;
  } kCases[] = {
      {u"col=\"100\" row=\"50\" width=\"80\" height=\"20\" offsets=\"10,30,60\" contents=\"" +
           kAlef + u" " + kBehNoon + u" " + kBehAlef + u" " + kBeh +
           u"\" woffsets=\"1 \" alignscore=\"0.2\" cutscores=\"0.2,0.9,0.6\" ",
       {0.6, 0.9, 0.2, kNone}, {0.9, kNone},
       "-pawcc: the rightmost PAW is closed by the rightmost cut (60), the last PAW by none"},
      {u"col=\"100\" row=\"50\" width=\"80\" height=\"20\" offsets=\"60,10,30\" contents=\"" +
           kAlef + u" " + kBehNoon + u" " + kBehAlef + u" " + kBeh +
           u"\" woffsets=\"1 \" cutscores=\"0.6,0.2,0.9\" ",
       {0.6, 0.9, 0.2, kNone}, {0.9, kNone}, "offsets out of order: each value follows its cut"},
      {u"col=\"0\" row=\"0\" width=\"90\" height=\"9\" offsets=\"30,60\" contents=\"ab cd ef\" "
       u"status=\"\" cutscores=\"0.3,0.8\" ",
       {}, {0.3, 0.8, kNone}, "Latin words of -segwordcc run left to right: ab closed by 30"},
      {u"col=\"100\" row=\"50\" width=\"80\" height=\"20\" offsets=\"10,30,60\" contents=\"" +
           kAlef + u" " + kBehNoon + u" " + kBehAlef + u" " + kBeh + u"\" woffsets=\"1 \" ",
       {kNone, kNone, kNone, kNone}, {kNone, kNone}, "an older file without cutscores"},
      {u"col=\"100\" row=\"50\" width=\"80\" height=\"20\" offsets=\"10,30,60\" contents=\"" +
           kAlef + u" " + kBehNoon + u" " + kBehAlef + u" " + kBeh +
           u"\" woffsets=\"1 \" cutscores=\"0.2,0.9\" ",
       {kNone, kNone, kNone, kNone}, {kNone, kNone}, "one value short: none is used"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const auto lines = layoutZones({zone(c.attributes)});
    ASSERT_EQ(lines.size(), 1u);
    // Collects the glyphs of all words into one flat list, so a value that landed in the wrong
    // word would show up as a shift.
    Confidences glyphs;
    Confidences words;
    for (const LayoutWord& word : lines[0].words) {
      words.push_back(word.cutConfidence);
      for (const LayoutGlyph& glyph : word.glyphs) glyphs.push_back(glyph.cutConfidence);
    }
    EXPECT_EQ(glyphs, c.glyphs);
    EXPECT_EQ(words, c.words);
  }
}
