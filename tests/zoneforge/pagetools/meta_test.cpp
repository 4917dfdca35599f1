/*
 * Covers the path from a page's file name to its rewritten header. parsePageFileName gives writer,
 * document and page numbers, the lookups turn the first two into attribute text from Writers.csv
 * and Docs.csv, and writeMetaPage joins these with the size and image name found in the page
 * itself. The page tests compare whole output files, so a changed blank or line break fails them.
 * Missing table data ends in UNKNOWN, while an unusable file name stops the rewrite and leaves a
 * notice.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "pagefile/path_text.h"
#include "pagetools/meta_page.h"
#include "pagetools/meta_tables.h"
#include "wide_path.h"

using zftest::kBom;

namespace {


// The settings only name the tables folder; a test that wants the lookups to find anything must
// call writeTables on the same directory first.
const MetaSettings kSettings(const zftest::TempDir& dir) {
  return {dir.file("tables").string(), u"LAB MARK", u"urn:provider"};
}

void writeTables(const zftest::TempDir& dir) {
  std::filesystem::create_directories(dir.file("tables"));
  // The number is in the first field and the type in the third, so document 34 is a letter. The
  // heading row begins with a word and matches nothing.
  zftest::writeFile(dir.file("tables/Docs.csv"), "number,x,type\r\n33,y,form\r\n34,x,letter\r\n");
  // Origin, age, gender, education and training are the fourth to eighth fields. Writer 12 has an
  // empty seventh field, which is reported as UNKNOWN, and two rows, of which the first counts.
  zftest::writeFile(dir.file("tables/Writers.csv"),
                    "None,a,b,c,d,e,f,g\n"  // a first field that is not a number never matches
                    "12,a,b,Iraq,30,M,,Arabic\n"
                    "12,second,row,is,not,used,,\n");
}

}  // namespace

TEST(MetaTables, ParsePageFileNameReadsThreeNumbers) {
  // Only the part after the last slash or backslash counts, so the hyphen in the folder a-b does
  // not matter. The letters U+0631 to U+0633 have the low bytes 0x31 to 0x33, so cutting them to
  // bytes would read 123. The 99999999999 in the last case does not fit a 32-bit int.
  const struct {
    const char16_t* path;
    std::optional<PageFileName> expected;
  } kCases[] = {
      {u"012-034-00056.xml", PageFileName{12, 34, 56}},
      {u"/in/a-b/012-034-00056.xml", PageFileName{12, 34, 56}},
      {u"C:\\in\\7-8-9", PageFileName{7, 8, 9}},
      {u"012-034-00056abc.xml", PageFileName{12, 34, 56}},  // a number ends at a non-digit
      {u"012-034.xml", std::nullopt},
      {u"page.xml", std::nullopt},
      {u"012-x-00056.xml", std::nullopt},
      {u"\u0631\u0632\u0633-034-00056.xml", std::nullopt},  // letters that narrow to digits
      {u"1-2-99999999999.xml", std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(pathBytes(c.path));
    const auto name = parsePageFileName(c.path);
    ASSERT_EQ(name.has_value(), c.expected.has_value());
    if (!name) continue;
    EXPECT_EQ(name->writer, c.expected->writer);
    EXPECT_EQ(name->document, c.expected->document);
    EXPECT_EQ(name->page, c.expected->page);
  }
}

TEST(MetaTables, LookupsGiveTableTextOrDefaults) {
  zftest::TempDir dir;
  writeTables(dir);
  const std::string folder = dir.file("tables").string();
  EXPECT_EQ(lookupDocument(folder, 34), " type = \"letter\" ");
  // The default has no blanks around it, unlike the text for a found row, and the header lines
  // expected from writeMetaPage show the same difference.
  EXPECT_EQ(lookupDocument(folder, 35), "type = \"UNKNOWN\"");
  EXPECT_EQ(lookupDocument(folder + "/", 34), " type = \"letter\" ");
  EXPECT_EQ(lookupWriter(folder, 12),
            "origin = \"Iraq\" age = \"30\" gender = \"M\" education = \"UNKNOWN\" "
            "training = \"Arabic\"");
  const std::string unknown =
      "origin = \"UNKNOWN\" age = \"UNKNOWN\" gender = \"UNKNOWN\" education = \"UNKNOWN\" "
      "training = \"UNKNOWN\"";
  EXPECT_EQ(lookupWriter(folder, 13), unknown);
  EXPECT_EQ(lookupWriter(dir.file("none").string(), 12), unknown);

  // A row whose first field does not begin with a number matches no number, not even -1.
  EXPECT_EQ(lookupWriter(folder, -1), unknown);
  // The first field is read from the number at its front.
  zftest::writeFile(dir.file("tables/Docs.csv"), "x34,y,no\n 34abc,x,memo\n");
  // The x34 row is passed over; the next one gives 34, as its leading blank is skipped and reading
  // stops at abc.
  EXPECT_EQ(lookupDocument(folder, 34), " type = \"memo\" ");

  // A short row counts as filled up with empty fields.
  zftest::writeFile(dir.file("tables/Writers.csv"), "5,a,b,Egypt");
  EXPECT_EQ(lookupWriter(folder, 5),
            "origin = \"Egypt\" age = \"UNKNOWN\" gender = \"UNKNOWN\" education = \"UNKNOWN\" "
            "training = \"UNKNOWN\"");
}

TEST(MetaPage, RewritesHeaderCommentsRootPathsAndZoneIds) {
  zftest::TempDir dir;
  writeTables(dir);
  zftest::writeFile(
      dir.file("012-034-00056.xml"),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<!-- LAB MARK 2004 -->\r\n"
      "<YVEN xmlns=\"urn:provider\" version=\"0.9\">\r\n"
      "<DL_DOCUMENT src=\"old\" NrOfPages=\"1\">\r\n"
      "<DL_PAGE yven_type=\"DL_PAGE\" src=\"Q:\\GroundTruth\\034\\012-034-00056.tif\" "
      "width=\"2480\" height=\"3508\">\r\n"
      "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"1\"> </DL_ZONE>\r\n"
      "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" nextZone=\"id=\"None\"\"> </DL_ZONE>\r\n"
      "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" src=\"Q:\\GroundTruth\\034\\a.tif\"> "
      "</DL_ZONE>\r\n"
      "</DL_PAGE>\r\n"
      "</DL_DOCUMENT>\r\n"
      "</YVEN>");
  Notices notices;
  // The document's src comes from the DL_PAGE line below it, cut to the bare file name, and its
  // own src is dropped. docID and writerID keep the leading zeros of the file name although the
  // lookups use 34 and 12. Zones are numbered from 00000 in file order, and only the zone's own id
  // is replaced: the one quoted inside nextZone stays None.
  ASSERT_TRUE(writeMetaPage(widePath(dir.file("012-034-00056.xml")), widePath(dir.file("out.xml")),
                            kSettings(dir), notices));
  EXPECT_TRUE(notices.lines.empty());
  EXPECT_EQ(
      zftest::readFile(dir.file("out.xml")),
      kBom +
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
          "\r\n"
          "<!-- Page format adapted for Arabic handwriting transcription by the zoneforge project, "
          "2026 -->\r\n"
          "<!-- Metadata and associated page image produced by the zoneforge ground truth team "
          "-->\r\n"
          "<!-- Notice: this metadata is licensed for research use only; it may not be copied, "
          "sold or distributed without the written permission of its producers -->\r\n"
          "\r\n"
          "<YVEN version=\"1.0\">\r\n"
          "\t<DL_DOCUMENT  src=\"012-034-00056.tif\"  docTag=\"xml\"  NrOfPages=\"1\"  "
          "type = \"letter\"  docID=\"034\" writerID=\"012\" origin = \"Iraq\" age = \"30\" "
          "gender = \"M\" education = \"UNKNOWN\" training = \"Arabic\">\r\n"
          "\t\t<DL_PAGE  yven_type=\"DL_PAGE\"  pageID=\"00056\"  dpi=\"300\"  depth=\"Binary\"  "
          "width=\"2480\"  height=\"3508\" >\r\n"
          "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00000\" col=\"1\"> </DL_ZONE>\r\n"
          "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00001\" nextZone=\"id=\"None\"\"> "
          "</DL_ZONE>\r\n"
          "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00002\" src=\"a.tif\"> </DL_ZONE>\r\n"
          "</DL_PAGE>\r\n"
          "</DL_DOCUMENT>\r\n"
          "</YVEN>\r\n");
}

TEST(MetaPage, UnknownDocumentTypeHasNoSurroundingBlanks) {
  zftest::TempDir dir;  // no tables at all
  // The output may be the input itself; the zone line takes the file past the first few
  // kilobytes, which a reader may already hold when the output is created.
  const std::string zone = "<DL_ZONE contents=\"" + std::string(5000, 'x') + "\">";
  for (const char* output : {"out.xml", "001-002-00003.xml"}) {
    SCOPED_TRACE(output);
    zftest::writeFile(dir.file("001-002-00003.xml"),
                      "<DL_DOCUMENT>\n<DL_PAGE src=\"p.tif\" width=\"5\" height=\"6\">\n" + zone);
    Notices notices;
    ASSERT_TRUE(writeMetaPage(widePath(dir.file("001-002-00003.xml")), widePath(dir.file(output)),
                              kSettings(dir), notices));
    // The input has no XML declaration, laboratory comment or root line, and no notice comments
    // are added. Because the default type brings no blanks of its own, a single blank stands
    // before type and docID, where a found type gives two.
    EXPECT_EQ(zftest::readFile(dir.file(output)),
              kBom +
                  "\t<DL_DOCUMENT  src=\"p.tif\"  docTag=\"xml\"  NrOfPages=\"1\" "
                  "type = \"UNKNOWN\" docID=\"002\" writerID=\"001\" origin = \"UNKNOWN\" "
                  "age = \"UNKNOWN\" gender = \"UNKNOWN\" education = \"UNKNOWN\" "
                  "training = \"UNKNOWN\">\r\n"
                  "\t\t<DL_PAGE  yven_type=\"DL_PAGE\"  pageID=\"00003\"  dpi=\"300\"  "
                  "depth=\"Binary\"  width=\"5\"  height=\"6\" >\r\n" +
                  zone + "\r\n");
  }
}

TEST(MetaPage, NameWithoutThreeNumbersWritesNothing) {
  zftest::TempDir dir;
  zftest::writeFile(dir.file("page-12.xml"), "<DL_DOCUMENT>\r\n");
  Notices notices;
  EXPECT_FALSE(writeMetaPage(widePath(dir.file("page-12.xml")), widePath(dir.file("out.xml")),
                             kSettings(dir), notices));
  EXPECT_EQ(notices.lines,
            std::vector<std::string>{
                "cannot read writer, document and page numbers from the file name " +
                dir.file("page-12.xml").string()});
  // A refused name must not leave an empty or partial output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.xml")));
}
