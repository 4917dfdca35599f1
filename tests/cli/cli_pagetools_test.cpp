// End-to-end runs of the page tools -meta, -merge and -verify.

#include <gtest/gtest.h>

#include <filesystem>

#include "text_modes_fixture.h"

using namespace zftest;

// The input's name supplies writer 012, document 034 and page 00056. The table rows start with 12
// and 34, so the lookup has to match numbers without their leading zeros, while the output keeps
// them.
TEST(CliPageTools, MetaWritesTheDeliveryHeader) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("tables"));  // the default tables folder
  writeFile(dir.file("tables/Docs.csv"), "34,x,letter\r\n");
  // The seventh field is empty and must come out as education "UNKNOWN"; the second and third
  // fields do not show up in the output at all.
  writeFile(dir.file("tables/Writers.csv"), "12,a,b,Iraq,30,M,,Arabic\r\n");
  writeFile(dir.file("012-034-00056.xml"),
            "<?xml version=\"1.0\"?>\r\n"
            "<YVEN xmlns=\"http://zoneforge.invalid/yven/1.0\">\r\n"
            "<DL_DOCUMENT>\r\n"
            "<DL_PAGE src=\"Q:\\GroundTruth\\034\\012-034-00056.tif\" width=\"2480\" "
            "height=\"3508\">\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"1\" > </DL_ZONE>\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"2\" > </DL_ZONE>\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"3\" > </DL_ZONE>\r\n"
            "</DL_PAGE></DL_DOCUMENT></YVEN>");
  RunResult r = runZoneforge(dir, {"-meta", "012-034-00056.xml", "out.xml"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  // The document and page tags are rebuilt: src loses its folder, and width and height carry over.
  // The zones keep their text except for the id, which becomes a five-digit count from 00000. The
  // input has no final line end, but the output does.
  EXPECT_EQ(readFile(dir.file("out.xml")),
            kBom +
                "<?xml version=\"1.0\"?>\r\n"
                "<YVEN version=\"1.0\">\r\n"
                "\t<DL_DOCUMENT  src=\"012-034-00056.tif\"  docTag=\"xml\"  NrOfPages=\"1\"  "
                "type = \"letter\"  docID=\"034\" writerID=\"012\" origin = \"Iraq\" "
                "age = \"30\" gender = \"M\" education = \"UNKNOWN\" training = \"Arabic\">\r\n"
                "\t\t<DL_PAGE  yven_type=\"DL_PAGE\"  pageID=\"00056\"  dpi=\"300\"  "
                "depth=\"Binary\"  width=\"2480\"  height=\"3508\" >\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00000\" col=\"1\" > </DL_ZONE>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00001\" col=\"2\" > </DL_ZONE>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00002\" col=\"3\" > </DL_ZONE>\r\n"
                "</DL_PAGE></DL_DOCUMENT></YVEN>\r\n");
}

// Without the numbers in the name there is nothing to build the header from, so the run must end
// before it creates the output.
TEST(CliPageTools, MetaStopsOnANameWithoutItsNumbers) {
  TempDir dir;
  writeFile(dir.file("page.xml"), "<DL_DOCUMENT>\r\n");
  RunResult r = runZoneforge(dir, {"-meta", "page.xml", "out.xml"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "cannot read writer, document and page numbers from the file name page.xml\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.xml")));
}

// The blank second text line is not counted, which leaves 2 texts for 3 zones. Zones are sorted by
// row first, so t1 goes to row 100 and t2 to row 200, though row 300 comes first in the file.
TEST(CliPageTools, MergeOrdersZonesByRowAndWarns) {
  TempDir dir;
  writeFile(dir.file("text.txt"), "t1 & t\r\n  \r\nt2\r\n");
  writeFile(dir.file("page.xml"),
            "<YVEN>\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"300\" contents=\"keep\" > </DL_ZONE>\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"100\" contents=\"\" > </DL_ZONE>\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"200\" > </DL_ZONE>\r\n"
            "</YVEN>\r\n");
  RunResult r = runZoneforge(dir, {"-merge", "text.txt", "page.xml", "out.xml"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Warning : Text line = 2 XML line = 3\n");
  // The zone at row 300 has no text left for it and keeps its old contents. Row 200 had no
  // contents attribute and gains one, and the ampersand is escaped. The last line end is one more
  // than the input had.
  EXPECT_EQ(readFile(dir.file("out.xml")),
            kBom +
                "<YVEN>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"100\" contents=\"t1 &amp; t\" > "
                "</DL_ZONE>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"200\" contents=\"t2\" > </DL_ZONE>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" row=\"300\" contents=\"keep\" > "
                "</DL_ZONE>\r\n"
                "</YVEN>\r\n"
                "\r\n");
}

// The zones form a chain through nextZoneID, 1 to 2 to 3, which reads alif ba ta; zone 3 has no
// successor.
TEST(CliPageTools, VerifyPrintsItsVerdictThenMinusOne) {
  TempDir dir;
  writeFile(dir.file("words.xml"),
            "<YVEN>\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"1\" contents=\"alif\" nextZoneID=\"2\" >\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"2\" contents=\"ba\" nextZoneID=\"3\" >\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"3\" contents=\"ta\" >\r\n"
            "</YVEN>\r\n");
  // A line break separates words just as a space does. A wrong second word is reported at zone 2.
  // A fourth word finds the chain already ended, so zone 3, the last one reached, is named. An
  // empty source gives the same message as one that cannot be opened.
  const struct {
    const char* source;
    const char* out;
  } kCases[] = {
      {"alif ba\r\nta", "99999\n-1\n"},
      {"alif x ta", "Zone 2 : Content Mismatch \n-1\n"},
      {"alif ba ta tha", "Zone 3 : Reading Order Incomplete\n-1\n"},
      {"", "cannot open source txt\n-1\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    writeFile(dir.file("source.txt"), c.source);
    RunResult r = runZoneforge(dir, {"-verify", "words.xml", "source.txt"});
    // The status is 0 whatever the verdict, so only the printed text tells a match from a
    // mismatch.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
  }

  // With the source argument left out, the usage text comes alone, without the -1 line or a line
  // end.
  RunResult r = runZoneforge(dir, {"-verify", "words.xml"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "usage: -verify words.xml source.txt");
}
