/*
 * Exercises loading, sorting and saving of a PageDocument. The loading tests build file bytes from
 * the constants below, put them in a temporary file and compare the header, zone and trailer lists
 * and the page size that the constructor leaves behind. The sort test skips the file and fills the
 * three lists by hand. Where save is tested, the written bytes are compared whole, so the
 * byte-order mark and the line ends count too.
 */
#include "pagefile/page_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_harness.h"
#include "pagefile/path_text.h"
#include "wide_path.h"

namespace {

using Lines = std::vector<std::u16string>;


const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kRoot = "<YVEN version=\"1.0\">";
const std::string kPage =
    "<DL_PAGE yven_type=\"DL_PAGE\" src=\"p.tif\" pageID=\"1\" width=\"2500\" height=\"3300\">";

// Row and contents go in as they are, without escaping, so contents must hold no quote or markup.
// The id is the same for all zones; tests tell zones apart by row and contents.
std::string zone(int row, const std::string& contents = "") {
  return "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" row=\"" + std::to_string(row) +
         "\" contents=\"" + contents + "\" > </DL_ZONE>";
}

// Widens byte by byte, which is right for ASCII alone: a UTF-8 sequence would come out as several
// wrong code units.
std::u16string wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The directory object ends with this call, so tests see what the constructor read and cannot go
// back to the file.
PageDocument load(const std::string& bytes) {
  zftest::TempDir dir;
  zftest::writeFile(dir.file("page.xml"), bytes);
  return PageDocument(widePath(dir.file("page.xml")));
}

}  // namespace

TEST(PageDocument, SplitsHeaderZonesAndTrailer) {
  // Rows 30, 10, 20 are out of order on purpose: loading must keep the order of the file and leave
  // sorting to sortZonesByRow. The CR LF after the closing root tag yields the empty third trailer
  // line.
  const std::string file = kDeclaration + "\r\n" + kRoot + "\r\n" + kPage + "\r\n" + zone(30) +
                           "\r\n" + zone(10) + "\r\n" + zone(20) + "\r\n</DL_PAGE>\r\n</YVEN>\r\n";
  const PageDocument doc = load(file);
  EXPECT_EQ(doc.headerLines, (Lines{wide(kDeclaration), wide(kRoot), wide(kPage)}));
  EXPECT_EQ(doc.zoneLines, (Lines{wide(zone(30)), wide(zone(10)), wide(zone(20))}));
  EXPECT_EQ(doc.trailerLines, (Lines{u"</DL_PAGE>", u"</YVEN>", u""}));
  EXPECT_EQ(doc.pageWidth, 2500);
  EXPECT_EQ(doc.pageHeight, 3300);

  // Saving writes the final empty line back with its own line end.
  zftest::TempDir dir;
  doc.save(widePath(dir.file("out.xml")));
  // A load and save is therefore not byte for byte the same: the output gains the mark and one
  // more CR LF.
  EXPECT_EQ(zftest::readFile(dir.file("out.xml")), zftest::kBom + file + "\r\n");
}

TEST(PageDocument, LayoutCases) {
  const std::string z1 = zone(1), z2 = zone(2);
  // With no zone line there is nothing to split at, so even the closing tag stays in the header.
  // An empty file still has one empty line, which lands in the header.
  const struct {
    const char* name;
    std::string bytes;
    Lines header, zones, trailer;
  } kCases[] = {
      {"no zone lines", kRoot + "\r\n" + kPage + "\r\n</YVEN>",
       Lines{wide(kRoot), wide(kPage), u"</YVEN>"}, Lines{}, Lines{}},
      // a line between two runs of zones moves behind all zones
      {"line between zone runs", kRoot + "\n" + z1 + "\n<!-- x -->\n" + z2 + "\n</YVEN>",
       Lines{wide(kRoot)}, Lines{wide(z1), wide(z2)}, Lines{u"<!-- x -->", u"</YVEN>"}},
      {"last line is a zone without line end", kRoot + "\n" + z1 + "\n" + z2, Lines{wide(kRoot)},
       Lines{wide(z1), wide(z2)}, Lines{}},
      {"only a zone line", z1, Lines{}, Lines{wide(z1)}, Lines{}},
      {"empty file", "", Lines{u""}, Lines{}, Lines{}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const PageDocument doc = load(c.bytes);
    EXPECT_EQ(doc.headerLines, c.header);
    EXPECT_EQ(doc.zoneLines, c.zones);
    EXPECT_EQ(doc.trailerLines, c.trailer);
  }
}

TEST(PageDocument, PageSize) {
  // Its size differs from that of kPage, so the result tells which of the two lines was used.
  const std::string other =
      "<DL_PAGE yven_type=\"DL_PAGE\" width=\"100\" height=\"200\">";
  // Width and height stay 0 without a page line, but a page line that lacks the attribute gives
  // -1. In the two trailer cases the first line after the zones is skipped: if that is the page
  // line, 2500 by 3300 stays; if it is another tag, the later page line is read and gives 100 by
  // 200.
  const struct {
    const char* name;
    std::string bytes;
    int width, height;
  } kCases[] = {
      {"no page line", kRoot + "\n" + zone(1), 0, 0},
      {"later page line wins", kPage + "\n" + other, 100, 200},
      // the line that ends a run of zones is not looked at as a page line
      {"page line right after zones", kPage + "\n" + zone(1) + "\n" + other, 2500, 3300},
      {"page line later in the trailer", kPage + "\n" + zone(1) + "\n</x>\n" + other, 100, 200},
      {"missing height", "<DL_PAGE yven_type=\"DL_PAGE\" width=\"7\">", 7, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const PageDocument doc = load(c.bytes);
    EXPECT_EQ(doc.pageWidth, c.width);
    EXPECT_EQ(doc.pageHeight, c.height);
  }
}

TEST(PageDocument, MissingFileGivesAnEmptyDocument) {
  zftest::TempDir dir;
  const PageDocument doc(widePath(dir.file("missing.xml")));
  // Unlike an empty file, a missing one does not even give an empty header line.
  EXPECT_TRUE(doc.headerLines.empty());
  EXPECT_TRUE(doc.zoneLines.empty());
  EXPECT_TRUE(doc.trailerLines.empty());
  EXPECT_EQ(doc.pageWidth, 0);
  EXPECT_EQ(doc.pageHeight, 0);
}

TEST(PageDocument, Utf16InputIsSavedAsUtf8) {
  std::string utf16 = "\xFF\xFE";
  for (char16_t u : u"<a x=\"\u0627\">\r\n</a>") {
    // The range over a string literal includes its terminating NUL, which must not get into the
    // file.
    if (u == 0) break;
    // Low byte first, to match the FF FE mark: U+0627 becomes 27 06.
    utf16 += static_cast<char>(u & 0xFF);
    utf16 += static_cast<char>(u >> 8);
  }
  zftest::TempDir dir;
  zftest::writeFile(dir.file("in.xml"), utf16);
  PageDocument(widePath(dir.file("in.xml"))).save(widePath(dir.file("out.xml")));
  EXPECT_EQ(zftest::readFile(dir.file("out.xml")),
            "\xEF\xBB\xBF<a x=\"\xD8\xA7\">\r\n</a>\r\n");
}

TEST(PageDocument, SortZonesByRowIsStable) {
  PageDocument doc;
  doc.headerLines = {u"h"};
  doc.trailerLines = {u"t"};
  // Stands last in the input and must come out first, so a zone without a row sorts ahead of row
  // 1.
  const std::string noRow = "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" col=\"4\" > </DL_ZONE>";
  doc.zoneLines = {wide(zone(3, "a")), wide(zone(1, "b")), wide(zone(3, "c")),
                   wide(zone(2, "d")), wide(noRow)};
  doc.sortZonesByRow();
  // Zones "a" and "c" share row 3 and must keep their order, which a sort that is not stable could
  // swap.
  EXPECT_EQ(doc.zoneLines, (Lines{wide(noRow), wide(zone(1, "b")), wide(zone(2, "d")),
                                  wide(zone(3, "a")), wide(zone(3, "c"))}));
  EXPECT_EQ(doc.headerLines, Lines{u"h"});
  EXPECT_EQ(doc.trailerLines, Lines{u"t"});
}
