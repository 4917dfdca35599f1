#pragma once
// Composed DL_ZONE lines and the escaping of text that becomes a `contents` value.

#include <string>
#include <string_view>
#include <vector>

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

// composeTextLineZone gives the narrow zone line of a generated page, line end included:
// <DL_ZONE yven_type="DL_TEXTLINEGT" id="None" col="x" row="y" width="w" height="h" offsets=""
// contents="" segmentation="word" > </DL_ZONE> followed by CR LF. Note the attribute order,
// which differs from composeZoneLine's: id before the geometry and segmentation last.
std::string composeTextLineZone(int col, int row, int width, int height);

// escapeXml replaces, in this order, every & by &amp;, < by &lt;, > by &gt;, " by &quot; and
// ' by &apos;. Each character is replaced once, so an entity already in the text is escaped
// again ("&amp;" becomes "&amp;amp;"). There is no reverse operation: `contents` values are
// read and compared in their escaped form.
std::u16string escapeXml(std::u16string_view text);
