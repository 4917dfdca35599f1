#include "pagefile/zone_line_writer.h"

#include "pagefile/attributes.h"

std::u16string zoneAttributePiece(std::u16string_view name, std::u16string_view value) {
  std::u16string piece;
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

std::string composeTextLineZone(int col, int row, int width, int height) {
  return "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"" + formatInt(col) +
         "\" row=\"" + formatInt(row) + "\" width=\"" + formatInt(width) + "\" height=\"" +
         formatInt(height) +
         "\" offsets=\"\" contents=\"\" segmentation=\"word\" > </DL_ZONE>\r\n";
}

std::u16string escapeXml(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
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
