#include "pagefile/generated_page.h"

#include <gtest/gtest.h>

#include "cli_harness.h"
#include "pagefile/attributes.h"
#include "pagefile/text_file.h"
#include "pagefile/zone_line_writer.h"

using namespace zftest;

TEST(GeneratedPage, WritesTheBytesOfAGeneratedPage) {
  TempDir dir;
  {
    TextFileWriter out(dir.file("page.xml").u16string(), kEncodingUtf8);
    writeGeneratedPageHeader(out, u"urn:x", u"a\u0628.tif", 600, 400);
    out.writeText(composeGeneratedZoneLine(1, 2, 3, 4, u"\u0628 &amp;"));
    writeGeneratedPageTrailer(out);
  }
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

TEST(GeneratedPage, EmptyContentsGiveTheZoneLineOfTextline) {
  EXPECT_EQ(composeGeneratedZoneLine(10, -2, 300, 0, u""),
            widen(composeTextLineZone(10, -2, 300, 0)));
}
