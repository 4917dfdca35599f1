#pragma once
// The attributes of page-file lines, side by side. Lines are searched as plain text
// (attributes.h), so what a program finds depends on the exact text it searches for: every
// attribute the programs read or write is a key here, named after its search rule, and no call
// site spells a search text of its own.
//
// The rules, by the suffix of the key's name:
//   - none ("contents"): the bare name, first occurrence anywhere in the line, so it can be
//     found inside a longer name or inside another value ("id" inside "width").
//   - AfterBlank (" contents"): a blank, then the name; a longer name that ends in it
//     ("xcontents") no longer matches, one that starts with it still does.
//   - Exact (" contents="): a blank, the name and '=': only the attribute itself, written
//     without a blank before its '='.
// Notes:
//   1. Where one attribute has several keys, the modes reading it have always used different
//      rules, and their outputs differ on lines where the rules find different places (the
//      rows of the table in zone_attributes_test.cpp). Each key says who uses it.
//   2. "offsets" and "woffsets" have no bare key: the bare "offsets" would be found inside
//      "woffsets" on every line where that comes first.
//   3. An attribute that is added when missing (setAttribute with addIfMissing) needs a key
//      whose needle is its name: the needle is what gets written.
//   4. A new attribute is one more row: its key below and its row in the test table.

#include <string>
#include <string_view>
#include <vector>

// AttributeKey is one attribute of the page-file lines: `name` is the name written into a
// composed or extended line, `needle` the text searched for to find its value.
struct AttributeKey {
  std::u16string_view name;
  std::u16string_view needle;
};

// Rectangle and type of zone and page lines, bare: readZoneRect, writeZoneRect, -shift, the
// page size of PageDocument and -meta, isTextLineZone.
inline constexpr AttributeKey kCol{u"col", u"col"};
inline constexpr AttributeKey kRow{u"row", u"row"};
inline constexpr AttributeKey kWidth{u"width", u"width"};
inline constexpr AttributeKey kHeight{u"height", u"height"};
inline constexpr AttributeKey kYvenType{u"yven_type", u"yven_type"};
// The rectangle as the PAGE-XML export reads it.
inline constexpr AttributeKey kColExact{u"col", u" col="};
inline constexpr AttributeKey kRowExact{u"row", u" row="};
inline constexpr AttributeKey kWidthExact{u"width", u" width="};
inline constexpr AttributeKey kHeightExact{u"height", u" height="};

// The transcription: bare for the PAW and word-cut modes, the text tools, -merge (which adds
// it) and -verify; after a blank for -word and -splitword; exact for the PAGE-XML export.
inline constexpr AttributeKey kContents{u"contents", u"contents"};
inline constexpr AttributeKey kContentsAfterBlank{u"contents", u" contents"};
inline constexpr AttributeKey kContentsExact{u"contents", u" contents="};

// The cuts (note 2): after a blank everywhere but the PAGE-XML export.
inline constexpr AttributeKey kOffsets{u"offsets", u" offsets"};
inline constexpr AttributeKey kOffsetsExact{u"offsets", u" offsets="};
// The word boundaries among the cuts: after a blank for -word, exact for the PAGE-XML export.
inline constexpr AttributeKey kWoffsets{u"woffsets", u" woffsets"};
inline constexpr AttributeKey kWoffsetsExact{u"woffsets", u" woffsets="};
// The alignment score of the cc modes, read by the PAGE-XML export.
inline constexpr AttributeKey kAlignscoreExact{u"alignscore", u" alignscore="};
// One confidence per cut, in the order of "offsets", written by the cc modes and read by
// readCutScores; the needle holds the opening quote (values never hold one).
inline constexpr AttributeKey kCutscores{u"cutscores", u" cutscores=\""};

// The outline and baseline of a text line (zone_polygon.h; -lines writes them), exact with the
// opening quote: their values never hold a raw double quote, so the needles can only match the
// attributes themselves. -merge keeps the file order of pages whose zones all carry an outline.
inline constexpr AttributeKey kPolygonExact{u"polygon", u" polygon=\""};
inline constexpr AttributeKey kBaselineExact{u"baseline", u" baseline=\""};

// Zone numbering: bare for -splitword (which adds them, note 3) and -verify's successor and
// status; exact for -fix, -verify's id and the PAGE-XML export.
inline constexpr AttributeKey kId{u"id", u"id"};
inline constexpr AttributeKey kIdExact{u"id", u" id="};
inline constexpr AttributeKey kNextZoneId{u"nextZoneID", u"nextZoneID"};
inline constexpr AttributeKey kNextZoneIdExact{u"nextZoneID", u" nextZoneID="};
inline constexpr AttributeKey kStatus{u"status", u"status"};
inline constexpr AttributeKey kStatusExact{u"status", u" status="};

// The page image of a page line: bare for -meta, exact for the PAGE-XML export.
inline constexpr AttributeKey kSrc{u"src", u"src"};
inline constexpr AttributeKey kSrcExact{u"src", u" src="};

// getAttribute returns the value of `key` in `line`: getAttribute with the key's needle.
std::u16string getAttribute(std::u16string_view line, AttributeKey key);

// hasAttribute tells whether the key's needle occurs in `line`, whether or not a value follows.
bool hasAttribute(std::u16string_view line, AttributeKey key);

// setAttribute replaces the value of `key` in `line`: setAttribute with the key's needle, which
// is also the name written when the attribute is added (note 3).
void setAttribute(std::u16string& line, AttributeKey key, std::u16string_view value,
                  bool addIfMissing);

// readIntList reads the integer list of `key` in `line` as readIntList does with its needle.
std::vector<int> readIntList(std::u16string_view line, AttributeKey key);
