/*
 * Pins down the text rules that turn a transcription into marked PAWs and words. markPaws writes a
 * caret between PAWs and a space between words, joinsToNext decides whether two neighbouring
 * characters belong together, and wordBoundaryList reads marked text and reports which separators
 * are spaces. The small space helpers are tested last. Each table row is one independent case,
 * traced by name or by its code points.
 */
#include "segmentation/transcription.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Readable names for the letters used below.
#define ALEF u"\u0627"
// These are macros because the compiler only merges adjacent string literals: BEH u"^" NOON
// becomes one literal, which named constants could not do.
#define BEH u"\u0628"
#define NOON u"\u0646"
#define MEEM u"\u0645"
#define LAM u"\u0644"
#define DAL u"\u062F"
#define FATHA u"\u064E"
#define HAMZA u"\u0621"

// Comparing code points as text keeps failure messages readable for right-to-left letters and
// combining marks. A char16_t needs four hex digits at most, so with the blank and the terminator
// it takes 6 of the 8 bytes.
std::string hex(const std::u16string& text) {
  std::string out;
  char buffer[8];
  for (char16_t c : text) {
    std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

// Runs of digits, Latin letters or other foreign characters are set off by spaces, while a full
// stop gets carets. Blanks at the edges vanish, and a caret beside a space gives way to the space,
// so text made of separators only ends up empty.
TEST(MarkPaws, MarksPawAndWordBoundaries) {
  const struct {
    const char* what;
    std::u16string in;
    std::u16string out;
  } kCases[] = {
      {"alef ends a PAW", ALEF BEH NOON, ALEF u"^" BEH NOON},
      {"alef inside a word", BEH ALEF BEH, BEH ALEF u"^" BEH},
      {"two words", MEEM NOON u" " ALEF LAM, MEEM NOON u" " ALEF u"^" LAM},
      // No mark in front of a diacritic, even after a non-joining letter.
      {"diacritic after dal", DAL FATHA BEH, DAL FATHA BEH},
      {"Arabic-Indic digits never join", u"\u0661\u0662", u"\u0661^\u0662"},
      {"ASCII digits split from Arabic", BEH u"12" BEH, BEH u" 12 " BEH},
      {"full stop is a PAW of its own", BEH u"." BEH, BEH u"^.^" BEH},
      {"hamza joins nothing", BEH HAMZA BEH, BEH u"^" HAMZA u"^" BEH},
      {"tatweel and yeh with hamza join", BEH u"\u0640\u0626" BEH, BEH u"\u0640\u0626" BEH},
      {"teh marbuta and alef maksura end PAWs", u"\u0629\u0628\u0649\u0628",
       u"\u0629^\u0628\u0649^\u0628"},
      {"edges trimmed", u" \t\r\n" MEEM NOON u"\t \r\n", MEEM NOON},
      {"inner blanks and tabs collapse", MEEM NOON u" \t  " MEEM NOON, MEEM NOON u" " MEEM NOON},
      // Characters above U+0669 are outside the Arabic range.
      {"alef wasla is foreign", BEH u"\u0671", BEH u" \u0671"},
      {"Arabic comma is foreign", MEEM NOON u"\u060C" MEEM NOON,
       MEEM NOON u" \u060C " MEEM NOON},
      {"Latin keeps its words", u"ab  cd", u"ab cd"},
      {"mixed Latin, Arabic, digits", u"abc" BEH ALEF u"12", u"abc " BEH ALEF u" 12"},
      {"a run of carets only stays", u"ab^^cd", u"ab^^cd"},
      {"a caret next to a space merges", ALEF u"^ " BEH, ALEF u" " BEH},
      {"inner line break stays", MEEM u"\n" MEEM, MEEM u" \n " MEEM},
      {"empty", u"", u""},
      {"separators only", u" ^ \t", u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hex(markPaws(c.in)), hex(c.out));
  }
}

TEST(MarkPaws, HandlesLongTranscriptionsWhole) {
  std::u16string in;
  std::u16string expected;
  for (int i = 0; i < 3000; ++i) {
    in += ALEF BEH u" ";
    // Only the gaps between words get a space, as the trailing one of the input is trimmed.
    expected += i == 0 ? u"" : u" ";
    expected += ALEF u"^" BEH;
  }
  const std::u16string marked = markPaws(in);
  // Each word becomes three characters plus a space, and the last word has no space: 3000 * 4 - 1
  // = 11999.
  EXPECT_EQ(marked.size(), 3000u * 4 - 1);
  EXPECT_EQ(marked, expected);
}

// The order of the pair matters: beh joins a following alef, but alef does not join a following
// beh.
TEST(JoinsToNext, FollowsTheJoiningClasses) {
  const struct {
    char16_t current;
    char16_t next;
    bool joins;
  } kCases[] = {
      {0x0628, 0x0627, true},   // beh joins alef
      {0x0627, 0x0628, false},  // alef never joins what follows
      {0x0648, 0x0628, false},  // waw
      {0x0624, 0x0628, false},  // waw with hamza, last but two of the twelve
      {0x0649, 0x0628, false},  // alef maksura, the last of the twelve
      {0x0628, 0x0621, false},  // nothing joins hamza
      {0x0621, 0x0628, false},
      {0x0628, 0x0660, false},  // Arabic-Indic digits
      {0x0669, 0x0628, false},
      {0x0628, u'.', false},
      {0x064E, 0x0628, true},   // a diacritic counts as joining
      {0x0640, 0x0628, true},   // tatweel
      {0x0626, 0x0628, true},   // yeh with hamza above
  };
  for (const auto& c : kCases) {
    // The casts print numbers instead of characters, and std::hex stays in force for the second
    // value.
    SCOPED_TRACE(testing::Message() << std::hex << unsigned(c.current) << " " << unsigned(c.next));
    EXPECT_EQ(joinsToNext(c.current, c.next), c.joins);
  }
}

// Carets and spaces share one numbering from 0, but only spaces are listed, each index followed by
// a blank. In the last row the caret is separator 10, so the list goes from 9 to 11.
TEST(WordBoundaryList, ListsTheSpacesAmongSeparators) {
  const struct {
    std::u16string marked;
    std::u16string list;
  } kCases[] = {
      {MEEM NOON u" " ALEF u"^" LAM, u"0 "},
      {ALEF u"^" BEH NOON u" " BEH ALEF u"^" BEH, u"1 "},
      {MEEM NOON, u""},
      {u"", u""},
      {u"a b c d e f g h i j k^l m", u"0 1 2 3 4 5 6 7 8 9 11 "},  // two-digit indexes
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex(c.marked));
    EXPECT_EQ(wordBoundaryList(c.marked), c.list);
  }
}

TEST(SpaceHelpers, CaretsCountingAndNormalising) {
  // Carets are replaced one for one, so two in a row leave two spaces; collapsing them is left to
  // normalizeSpaces.
  EXPECT_EQ(caretsToSpaces(u"a^b c^^d"), u"a b c  d");
  // One leading space and two inner ones make 3; the tab and the caret do not count.
  EXPECT_EQ(countSpaces(u" a\tb  c^"), 3);
  EXPECT_EQ(countSpaces(u""), 0);

  const struct {
    std::u16string in;
    std::u16string out;
  } kCases[] = {
      {u"  a  b ", u"a b"},
      {u"   ", u""},
      {u"", u""},
      {u"a\t\tb ", u"a\t\tb"},  // only U+0020 counts
      {u"a    b c", u"a b c"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(hex(c.in));
    EXPECT_EQ(normalizeSpaces(c.in), c.out);
  }
}

}  // namespace
