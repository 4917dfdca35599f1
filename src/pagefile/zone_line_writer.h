#pragma once
// Composed DL_ZONE lines and the escaping of text that becomes a `contents` value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pagefile/zone_rect.h"

// kZoneOpening is the fixed start of every composed zone line; it ends with one blank.
inline constexpr std::u16string_view kZoneOpening =
    u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" ";

// kZoneClosing is the fixed end of every composed zone line (a blank between the two tags).
inline constexpr std::u16string_view kZoneClosing = u"> </DL_ZONE>";

// ZoneAttribute is one attribute of a composed zone line: its name and its value as held (text
// values are not escaped on the way in; numbers come from formatInt or joinInts, widened).
struct ZoneAttribute {
  std::u16string name;
  std::u16string value;
};

// zoneAttributePiece gives `name="value" `: the name, an equals sign, the quoted value and one
// blank. Every attribute of a composed zone line is followed by one blank, the last one included.
std::u16string zoneAttributePiece(std::u16string_view name, std::u16string_view value);

// composeZoneLine gives kZoneOpening, the attribute pieces in the order given, `tail` as it
// stands, and kZoneClosing, without a line end. `tail` is for fixed text after the last piece,
// such as u"offsets=\"\"" (no blank after it) of the word-splitting lines.
std::u16string composeZoneLine(const std::vector<ZoneAttribute>& attributes,
                               std::u16string_view tail = {});

// composeTextLineZone gives the zone line of a generated page (-textline, -frompagexml), CR LF
// included:
// <DL_ZONE yven_type="DL_TEXTLINEGT" id="None" col="x" row="y" width="w" height="h"
// polygon="..." baseline="..." offsets="" contents="..." segmentation="word" > </DL_ZONE>
// Note the attribute order, which differs from composeZoneLine's: id before the geometry and
// segmentation last. `contents`, `polygon` and `baseline` are inserted as held (escape them
// first).
//   1. An absent polygon or baseline writes nothing, not even its blank; an empty one present
//      writes `polygon="" `.
//   2. Negative numbers are written with their sign; nothing is clamped.
std::u16string composeTextLineZone(const ZoneRect& rect, std::u16string_view contents = {},
                                   std::optional<std::u16string_view> polygon = std::nullopt,
                                   std::optional<std::u16string_view> baseline = std::nullopt);

// escapeXml replaces, in this order, every & by &amp;, < by &lt;, > by &gt;, " by &quot; and
// ' by &apos;. Each character is replaced once, so an entity already in the text is escaped
// again ("&amp;" becomes "&amp;amp;"). There is no reverse operation: `contents` values are
// read and compared in their escaped form.
std::u16string escapeXml(std::u16string_view text);
