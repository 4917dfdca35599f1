#pragma once
// The text lines, words and PAWs that the zones of a page file describe.

#include <optional>
#include <string>
#include <vector>

#include "pagefile/zone_polygon.h"
#include "pagexml/page_box.h"

// LayoutGlyph is one PAW of a word: its columns of the line, its text, and the confidence of
// the cut that closes it (the cut after it in reading order) when the zone has "cutscores".
struct LayoutGlyph {
  PageBox box;
  std::u16string text;
  std::optional<double> cutConfidence;
};

// LayoutWord is one word: its box, its text, the confidence of its zone, its PAWs when known,
// and the confidence of the cut that closes it (as for a glyph).
struct LayoutWord {
  PageBox box;
  std::u16string text;
  std::optional<double> confidence;
  std::vector<LayoutGlyph> glyphs;
  std::optional<double> cutConfidence;
  PointList polygon;  // the zone's outline when it has one
};

// LayoutLine is one text line in reading order: its box, its whole text in logical order, the
// confidence of its zone, and its words when the page file tells them.
struct LayoutLine {
  PageBox box;
  std::u16string text;
  std::optional<double> confidence;
  std::vector<LayoutWord> words;
  PointList polygon;   // the zone's outline when it has one (a line zone, not a page of words)
  PointList baseline;  // the zone's baseline when it has one
};

// layoutZones reads the text-line zones of a page file (PageDocument::zoneLines, file order) as
// text lines with their words and PAWs. Values are unescaped (unescapeXml); a missing number
// reads as 0; `alignscore` from 0 to 1 is the confidence; `polygon` and `baseline` are read by
// readZoneGeometry on a page of unknown size, refused values left out without a notice.
//
// A page of word zones (the output of -word or -splitword: some zones share a text line side by
// side, or a zone names its successor in `nextZoneID`) gives one line per group of zones that
// overlap vertically by at least half the lower one's height; each zone is a word. Words follow
// the `nextZoneID` chain where there is one, else the file order (right to left as both modes
// write them); lines follow their first word. A word zone whose `contents` holds several tokens
// (the PAWs that -word keeps apart) has their concatenation as its text, and one glyph per PAW
// when its `offsets` hold one cut fewer than it has PAWs. A line's text is its words' texts
// joined by single spaces.
//
// Otherwise every zone is a line, in file order. Its `contents` tokens and `offsets` cuts tell
// the parts when there is one cut fewer than tokens (cuts are columns from `col`; token 0 takes
// the rightmost segment, or the leftmost when every token is ASCII, as -word pairs them):
//   1. with `woffsets` (-paw): the tokens are PAWs and the listed separators word boundaries;
//      each word has its PAWs as glyphs, and the line's text joins the PAWs of a word without a
//      space (so the typed text comes back even without cuts);
//   2. with `status` (-segword): the tokens are words, without glyphs;
//   3. with neither (-solopaw, -updatepaw): the tokens are PAWs whose words are not recorded,
//      so the line gets no words.
// With "cutscores" (readCutScores) the part that a cut closes, the one before it in reading
// order, takes that cut's confidence: a glyph in case 1 (and its word when it ends the word), a
// word in case 2. The last part of a line closes no cut.
std::vector<LayoutLine> layoutZones(const std::vector<std::u16string>& zoneLines);
