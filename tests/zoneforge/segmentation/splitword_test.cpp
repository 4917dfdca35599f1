/*
 * Checks how a text-line zone is cut into one zone line per word. The splitting tests run
 * splitZoneAtCuts on a fresh page from speckledPage and a line from zoneLine, then compare whole
 * output lines with those composed by piece, so attribute order and spacing count too. Cuts are
 * relative to the zone, while col and row are page positions: with col 2, cut 7 is page column 9.
 */
#include "segmentation/splitword.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "QORImage.h"
#include "image_fixtures.h"
#include "three_blob_page.h"

namespace {

using Lines = std::vector<std::u16string>;

// The three-blob page in colour with a 2 x 1 speck at zone columns 0-1, row 5.
QORImage speckledPage() {
  QORImage page = threeBlobPage(colorImageFromRows);
  // The zone starts at column 2, row 1, so zone columns 0-1, row 5 are page columns 2-3, row 6.
  page.qorSetColorPixel(2, 6, 0, 0, 0);
  page.qorSetColorPixel(3, 6, 0, 0, 0);
  return page;
}

std::u16string zoneLine(const std::u16string& offsets, const std::u16string& contents,
                        const std::u16string& width = u"24") {
  return u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" col=\"2\" "
         u"row=\"1\" width=\"" + width + u"\" height=\"6\" offsets=\"" + offsets +
         u"\" contents=\"" + contents + u"\" status=\"DONE\" > </DL_ZONE>";
}

// Unlike the input from zoneLine, a split line ends with an empty offsets attribute after contents
// and has no status.
std::u16string piece(const std::u16string& geometry, const std::u16string& contents) {
  return u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" " + geometry +
         u" contents=\"" + contents + u"\" offsets=\"\"> </DL_ZONE>";
}

const std::u16string kWord1 = u"\u0628\u0627";
const std::u16string kWord2 = u"\u0644";
const std::u16string kWord3 = u"\u0645\u0646";
const std::u16string kThreeWords = kWord1 + u" " + kWord2 + u" " + kWord3;

TEST(SplitZoneAtCuts, OneZonePerTokenFromRightToLeft) {
  // The speck next to the third word is erased on this black-and-white page.
  const Lines expected = {
      piece(u"col=\"19\" row=\"2\" width=\"5\" height=\"4\"", kWord1),
      piece(u"col=\"12\" row=\"3\" width=\"4\" height=\"3\"", kWord2),
      piece(u"col=\"4\" row=\"2\" width=\"4\" height=\"3\"", kWord3),
  };
  // The first token takes the rightmost segment. The second call below also lists the cuts as
  // 15,7, so their order must not matter.
  EXPECT_EQ(splitZoneAtCuts(speckledPage(), zoneLine(u"7,15", kThreeWords)), expected);
  // Spaces in the contents are normalised first.
  EXPECT_EQ(splitZoneAtCuts(speckledPage(),
                            zoneLine(u"15,7", u"  " + kWord1 + u"   " + kWord2 + u" " + kWord3 + u" ")),
            expected);
}

TEST(SplitZoneAtCuts, SpecksStayOnAGreyPage) {
  QORImage page = speckledPage();
  // One light grey pixel in the third word's segment (zone column 4, row 0) makes it non-binary.
  uint8_t* pixel = page.qorGetImageData() + 1 * page.head.bytesPerRow + 6 * 3;
  // Three equal bytes give grey whatever the channel order. The pixel is in page row 1 and the
  // expected box starts at row 2, so it does not enlarge the box itself.
  pixel[0] = pixel[1] = pixel[2] = 200;
  const Lines lines = splitZoneAtCuts(page, zoneLine(u"7,15", kThreeWords));
  ASSERT_EQ(lines.size(), 3u);
  // The box now joins the blob (columns 4-7, rows 2-4) with the speck (columns 2-3, row 6):
  // columns 2-7 and rows 2-6, hence 6 x 5.
  EXPECT_EQ(lines[2], piece(u"col=\"2\" row=\"2\" width=\"6\" height=\"5\"", kWord3));
}

TEST(SplitZoneAtCuts, UsesAsManyTokensAsThereAreSegments) {
  // One cut for three words: the first two words take the two segments, the third is dropped.
  const Lines expected = {
      piece(u"col=\"19\" row=\"2\" width=\"5\" height=\"4\"", kWord1),
      piece(u"col=\"4\" row=\"2\" width=\"12\" height=\"4\"", kWord2),
  };
  EXPECT_EQ(splitZoneAtCuts(speckledPage(), zoneLine(u"15", kThreeWords)), expected);
}

TEST(SplitZoneAtCuts, LatinTextIsReversedTokenWise) {
  const Lines expected = {
      piece(u"col=\"12\" row=\"3\" width=\"4\" height=\"3\"", u"cd"),
      piece(u"col=\"4\" row=\"2\" width=\"4\" height=\"3\"", u"ab"),
  };
  // Width 16 ends the zone before the blob at column 19, which leaves two segments for two tokens.
  EXPECT_EQ(splitZoneAtCuts(speckledPage(), zoneLine(u"7", u"ab cd", u"16")), expected);
}

TEST(SplitZoneAtCuts, KeepsZonesItCannotSplit) {
  const struct {
    const char* name;
    std::u16string line;
  } kCases[] = {
      {"empty offsets", zoneLine(u"", kThreeWords)},
      {"no offsets attribute",
       u"<DL_ZONE yven_type=\"DL_TEXTLINEGT\" col=\"2\" row=\"1\" width=\"24\" height=\"6\" "
       u"contents=\"ab\" > </DL_ZONE>"},
      {"cut at the zone width", zoneLine(u"7,24", kThreeWords)},
      {"negative cut", zoneLine(u"-3,15", kThreeWords)},
      {"zone of width 0", zoneLine(u"7,15", kThreeWords, u"0")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // An unsplittable zone comes back as a single, unchanged line, not as an empty result.
    EXPECT_EQ(splitZoneAtCuts(speckledPage(), c.line), Lines{c.line});
  }
}

TEST(SplitZoneAtCuts, ZoneOutsideThePageThrows) {
  EXPECT_THROW(splitZoneAtCuts(speckledPage(), zoneLine(u"7,15", kThreeWords, u"29")),
               std::runtime_error);
}

TEST(ReadingOrderFromArgument, TakesOnlyTheTwoExactWords) {
  EXPECT_EQ(readingOrderFromArgument(u"-readorderRL"), ReadingOrder::RightToLeft);
  EXPECT_EQ(readingOrderFromArgument(u"-readorderLR"), ReadingOrder::LeftToRight);
  // The comparison is case-sensitive, and an unknown word gives None instead of an error.
  EXPECT_EQ(readingOrderFromArgument(u"-readorderrl"), ReadingOrder::None);
  EXPECT_EQ(readingOrderFromArgument(u"-other"), ReadingOrder::None);
  EXPECT_EQ(readingOrderFromArgument(u""), ReadingOrder::None);
}

}  // namespace
