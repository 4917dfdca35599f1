/*
 * Writes the fixed text around the zone lines of a new page file: the header goes out first, the
 * caller adds its zone lines, and the trailer comes last, through the same writer, which is not
 * closed here.
 */
#include "pagefile/generated_page.h"

#include "pagefile/attributes.h"
#include "pagefile/text_file.h"

void writeGeneratedPageHeader(TextFileWriter& out, std::u16string_view xmlns,
                              std::u16string_view src, int width, int height) {
  out.writeText(std::string_view("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
  out.writeText(u"<YVEN xmlns=\"" + std::u16string(xmlns) + u"\" version=\"1.0\">");
  out.writeText(std::string_view("\r\n"));
  out.writeText(u"<DL_DOCUMENT src=\"" + std::u16string(src) +
                u"\" docTag=\"xml\" NrOfPages=\"1\">\r\n");
  // The two src values can differ: U+0627 stays whole in the line above but is passed as byte 0x27
  // here.
  out.writeText("<DL_PAGE yven_type=\"DL_PAGE\" src=\"" + narrow(src) + "\" pageID=\"1\" width=\"" +
                formatInt(width) + "\" height=\"" + formatInt(height) + "\">\r\n");
}

void writeGeneratedPageTrailer(TextFileWriter& out) {
  out.writeText(std::string_view("\t\t</DL_PAGE>\r\n\t</DL_DOCUMENT>\r\n</YVEN>"));
}
