/*
 * Builds zone lines by appending to one string: zoneAttributePiece supplies each quoted piece, and
 * the two compose functions set such pieces between a fixed opening and kZoneClosing. Values go in
 * unchecked, and a raw double quote in one would end its attribute early for a reader, which is
 * what escapeXml prevents.
 */
#include "pagefile/zone_line_writer.h"

#include "pagefile/attributes.h"

std::u16string zoneAttributePiece(std::u16string_view name, std::u16string_view value) {
  std::u16string piece;
  // The 4 counts the equals sign, two quotes and the blank.
  piece.reserve(name.size() + value.size() + 4);
  piece += name;
  piece += u"=\"";
  piece += value;
  piece += u"\" ";
  return piece;
}

std::u16string composeZoneLine(const std::vector<ZoneAttribute>& attributes,
                               std::u16string_view tail) {
  std::u16string line(kZoneOpening);
  for (const ZoneAttribute& a : attributes) line += zoneAttributePiece(a.name, a.value);
  line += tail;
  line += kZoneClosing;
  return line;
}

std::u16string composeTextLineZone(const ZoneRect& rect, std::u16string_view contents,
                                   std::optional<std::u16string_view> polygon,
                                   std::optional<std::u16string_view> baseline) {
  // kZoneOpening cannot serve here, since it already holds the segmentation attribute that this
  // line carries at its end.
  std::u16string line(u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" ");
  line += zoneAttributePiece(u"col", widen(formatInt(rect.col)));
  line += zoneAttributePiece(u"row", widen(formatInt(rect.row)));
  line += zoneAttributePiece(u"width", widen(formatInt(rect.width)));
  line += zoneAttributePiece(u"height", widen(formatInt(rect.height)));
  if (polygon) line += zoneAttributePiece(u"polygon", *polygon);
  if (baseline) line += zoneAttributePiece(u"baseline", *baseline);
  line += zoneAttributePiece(u"offsets", u"");
  line += zoneAttributePiece(u"contents", contents);
  line += zoneAttributePiece(u"segmentation", u"word");
  line += kZoneClosing;
  line += u"\r\n";
  return line;
}

std::u16string escapeXml(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // Going through the input once keeps the ampersand of an entity just written from being escaped
  // again.
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      default: out += c;
    }
  }
  return out;
}
