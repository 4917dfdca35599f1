/*
 * Compares generated page files and single text line zones byte for byte with the expected output.
 * A page is written in a fixed order, header, zones, trailer, through one text writer, and the
 * zone lines are composed as strings beforehand. Attribute order, line ends and the blanks before
 * brackets are all part of the comparison, so any change to the layout shows up here.
 */
#include "pagefile/generated_page.h"

#include <gtest/gtest.h>

#include <optional>

#include "cli_harness.h"
#include "pagefile/text_file.h"
#include "pagefile/zone_line_writer.h"

using namespace zftest;

TEST(GeneratedPage, WritesTheBytesOfAGeneratedPage) {
  TempDir dir;
  {
    // The inner block destroys the writer before the file is read back, so nothing is left waiting
    // in it.
    TextFileWriter out(dir.file("page.xml").u16string(), kEncodingUtf8);
    writeGeneratedPageHeader(out, u"urn:x", u"a\u0628.tif", 600, 400);
    // The contents arrive already escaped: "&amp;" goes in and comes out unchanged, and escaping
    // here again would give "&amp;amp;".
    out.writeText(composeTextLineZone({1, 2, 3, 4}, u"\u0628 &amp;"));
    writeGeneratedPageTrailer(out);
  }
  // The file starts with a byte order mark and its lines end in CR LF, but the closing YVEN tag
  // has no line end. U+0628 in the document line and in the contents is the UTF-8 pair D8 A8.
  EXPECT_EQ(readFile(dir.file("page.xml")),
            kBom +
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                "<YVEN xmlns=\"urn:x\" version=\"1.0\">\r\n"
                "<DL_DOCUMENT src=\"a\xD8\xA8.tif\" docTag=\"xml\" NrOfPages=\"1\">\r\n"
                // The page line narrows its src: U+0628 keeps its low byte 0x28, "(".
                "<DL_PAGE yven_type=\"DL_PAGE\" src=\"a(.tif\" pageID=\"1\" width=\"600\" "
                "height=\"400\">\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"1\" row=\"2\" width=\"3\" "
                "height=\"4\" offsets=\"\" contents=\"\xD8\xA8 &amp;\" segmentation=\"word\" > "
                "</DL_ZONE>\r\n"
                "\t\t</DL_PAGE>\r\n\t</DL_DOCUMENT>\r\n</YVEN>");
}

// Polygon and baseline are optional and sit between height and offsets, polygon first. The
// composer neither escapes the contents nor checks the rectangle, so "<" and a height of -1 appear
// as given.
TEST(GeneratedPage, TextLineZoneByteForByte) {
  const struct {
    const char* why;
    ZoneRect rect;
    std::u16string contents;
    std::optional<std::u16string> polygon;
    std::optional<std::u16string> baseline;
    std::u16string line;
  } kCases[] = {
      {"the line of -textline: empty contents", {120, 340, 1800, 57}, u"", std::nullopt,
       std::nullopt,
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"120\" row=\"340\" width=\"1800\" "
       u"height=\"57\" offsets=\"\" contents=\"\" segmentation=\"word\" > </DL_ZONE>\r\n"},
      // numbers are written as they are, signs included
      {"negative and zero values", {10, -2, 0, -1}, u"", std::nullopt, std::nullopt,
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"10\" row=\"-2\" width=\"0\" "
       u"height=\"-1\" offsets=\"\" contents=\"\" segmentation=\"word\" > </DL_ZONE>\r\n"},
      {"contents inserted as held", {1, 2, 3, 4}, u"\u0628 &amp; <", std::nullopt, std::nullopt,
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"1\" row=\"2\" width=\"3\" "
       u"height=\"4\" offsets=\"\" contents=\"\u0628 &amp; <\" segmentation=\"word\" > "
       u"</DL_ZONE>\r\n"},
      {"polygon and baseline after height", {1, 2, 3, 4}, u"a", u"1,2 4,2 4,6 1,6", u"1,5 4,5",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"1\" row=\"2\" width=\"3\" "
       u"height=\"4\" polygon=\"1,2 4,2 4,6 1,6\" baseline=\"1,5 4,5\" offsets=\"\" "
       u"contents=\"a\" segmentation=\"word\" > </DL_ZONE>\r\n"},
      {"baseline alone", {1, 2, 3, 4}, u"", std::nullopt, u"1,5 4,5",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"1\" row=\"2\" width=\"3\" "
       u"height=\"4\" baseline=\"1,5 4,5\" offsets=\"\" contents=\"\" segmentation=\"word\" > "
       u"</DL_ZONE>\r\n"},
      // present but empty is written; absent is not
      {"empty polygon present", {1, 2, 3, 4}, u"", u"", std::nullopt,
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"1\" row=\"2\" width=\"3\" "
       u"height=\"4\" polygon=\"\" offsets=\"\" contents=\"\" segmentation=\"word\" > "
       u"</DL_ZONE>\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    std::optional<std::u16string_view> polygon, baseline;
    // A view is set only when the case has a value, which keeps an empty polygon distinct from an
    // absent one. The views point into the table's strings, which outlive the call.
    if (c.polygon) polygon = *c.polygon;
    if (c.baseline) baseline = *c.baseline;
    EXPECT_EQ(composeTextLineZone(c.rect, c.contents, polygon, baseline), c.line);
  }
}
