/*
 * Exercises the pass that copies a zone file line by line and hands its text-line zones to a
 * callback. The tests write an input file to a temporary folder, run rewriteTextLineZones with a
 * page and a ZoneLineFunction, and compare the output byte for byte. The lines returned by the
 * callback take the place of the zone: none removes it, several are written in order.
 */
#include "segmentation/zone_pass.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "QORImage.h"
#include "cli_harness.h"
#include "image_fixtures.h"
#include "pagefile/page_image.h"
#include "wide_path.h"

namespace {

using zftest::kBom;
using zftest::readFile;
using zftest::TempDir;
using zftest::writeFile;

// splitOrDrop drops zones whose contents is "drop", splits "split" into two lines and marks the
// rest, and records the page width it saw in `pageWidth`.
ZoneLineFunction splitOrDrop(int& pageWidth) {
  // The returned function keeps a reference to pageWidth, so the caller's variable must outlive
  // it.
  return [&pageWidth](const std::u16string& zoneLine,
                      const QORImage& page) -> std::vector<std::u16string> {
    pageWidth = page.head.width;
    if (zoneLine.find(u"contents=\"drop\"") != std::u16string::npos) return {};
    if (zoneLine.find(u"contents=\"split\"") != std::u16string::npos) return {u"one", u"two"};
    return {u"seen:" + zoneLine};
  };
}

// The DL_WORD zone also says "drop" but survives, because only DL_TEXTLINEGT zones reach the
// callback. The output starts with a byte order mark and ends each line with CRLF, even where the
// input has a bare LF or no line end at all.
TEST(RewriteTextLineZones, ReplacesTextLineZonesAndCopiesTheRest) {
  TempDir dir;
  ASSERT_TRUE(colorImageFromRows({"...", "..."}).qorSaveImage(dir.file("p.ppm").string()));
  writeFile(dir.file("in.xml"),
            "<YVEN>\r\n"
            "<DL_PAGE yven_type=\"DL_PAGE\" >\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" contents=\"drop\" > </DL_ZONE>\r\n"
            "<DL_ZONE yven_type=\"DL_WORD\" contents=\"drop\" > </DL_ZONE>\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" contents=\"split\" > </DL_ZONE>\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" contents=\"\xD8\xA8\" > </DL_ZONE>\r\n"
            "</YVEN>");
  // No page has width -1, so the check for 3 below also proves that the callback ran and got the
  // loaded page.
  int pageWidth = -1;
  rewriteTextLineZones(loadPageAsColor(widePath(dir.file("p.ppm"))),
                       widePath(dir.file("in.xml")), widePath(dir.file("out.xml")),
                       splitOrDrop(pageWidth));
  EXPECT_EQ(pageWidth, 3);
  EXPECT_EQ(readFile(dir.file("out.xml")),
            kBom +
                "<YVEN>\r\n"
                "<DL_PAGE yven_type=\"DL_PAGE\" >\r\n"
                "<DL_ZONE yven_type=\"DL_WORD\" contents=\"drop\" > </DL_ZONE>\r\n"
                "one\r\ntwo\r\n"
                "seen:<DL_ZONE yven_type=\"DL_TEXTLINEGT\" contents=\"\xD8\xA8\" > </DL_ZONE>\r\n"
                "</YVEN>\r\n");
}

TEST(RewriteTextLineZones, RefusesAnOutputItCannotCreate) {
  TempDir dir;
  writeFile(dir.file("in.xml"), "<YVEN>\r\n");
  int pageWidth = -1;
  // Missing parent folders are not created; the pass throws instead. An empty image is enough
  // here, since the input has no zone to hand over.
  EXPECT_THROW(rewriteTextLineZones(QORImage(), widePath(dir.file("in.xml")),
                                    widePath(dir.file("no/such/folder/out.xml")),
                                    splitOrDrop(pageWidth)),
               std::runtime_error);
}

// Lines reach the file as the pass proceeds, and an exception from the callback passes through to
// the caller. What was written before stays on disk, so the presence of an output file does not
// prove that the pass finished.
TEST(RewriteTextLineZones, AnErrorLeavesOnlyTheLinesBeforeItsZone) {
  TempDir dir;
  writeFile(dir.file("in.xml"),
            "<YVEN>\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" contents=\"a\" > </DL_ZONE>\r\n"
            "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" contents=\"fail\" > </DL_ZONE>\r\n"
            "</YVEN>\r\n");
  std::vector<std::u16string> seen;
  const ZoneLineFunction failOnSecond = [&seen](const std::u16string& zoneLine,
                                                const QORImage&) -> std::vector<std::u16string> {
    seen.push_back(zoneLine);
    if (seen.size() == 2) throw std::runtime_error("zone refused");
    return {u"first"};
  };
  EXPECT_THROW(rewriteTextLineZones(QORImage(), widePath(dir.file("in.xml")),
                                    widePath(dir.file("out.xml")), failOnSecond),
               std::runtime_error);
  // The failing zone was the second call, and nothing of it is in the output.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(readFile(dir.file("out.xml")), kBom + "<YVEN>\r\nfirst\r\n");
}

}  // namespace
