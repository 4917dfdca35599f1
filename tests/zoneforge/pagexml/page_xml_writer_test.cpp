/*
 * Builds page contents by hand, passes them to writePageXml and compares the returned bytes. Lines
 * hold words and words hold glyphs, each with its own box. A separate list, baselineRows, supplies
 * the baseline of the line at the same position, so the tests add one row for each line. The
 * expected strings fix indentation, ids, attribute order and the order of child elements.
 */
#include "pagexml/page_xml_writer.h"

#include <gtest/gtest.h>

namespace {

// A valid page without lines, which the tests fill as they need. The file name contains & and < so
// that the escaping of attributes is exercised in the documents compared whole.
PageXmlContent emptyPage() {
  PageXmlContent content;
  content.creator = "zoneforge 9.9";
  content.timestamp = "2026-01-02T03:04:05Z";
  content.imageFilename = u"p&<.tif";
  content.width = 100;
  content.height = 50;
  return content;
}

// The start shared by the expected documents that are compared whole. The one timestamp of the
// content appears as both Created and LastChange.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<PcGts xmlns=\"http://schema.primaresearch.org/PAGE/gts/pagecontent/2019-07-15\">\n"
    "  <Metadata>\n"
    "    <Creator>zoneforge 9.9</Creator>\n"
    "    <Created>2026-01-02T03:04:05Z</Created>\n"
    "    <LastChange>2026-01-02T03:04:05Z</LastChange>\n"
    "  </Metadata>\n";

}  // namespace

// Clipping runs from the outside in. The page's last column is 99, so the line's right edge 210
// and the word's 150 both become 99. The glyph covers rows 0 to 10 and its word begins at row 5,
// so rows 5 to 10 remain. The baseline row 40 becomes 35, the bottom of the line. The region takes
// the box of its single line.
TEST(PageXmlWriter, WritesTheDocumentByteForByteWithChildrenClippedToParents) {
  PageXmlContent content = emptyPage();
  LayoutLine line;
  line.box = {10, 5, 200, 30};  // reaches past the page's right edge
  line.text = u"\u0628 x";
  line.confidence = 0.5;
  LayoutWord word;
  word.box = {50, 5, 100, 30};
  word.text = u"\u0628";
  word.glyphs.push_back({{60, 0, 10, 10}, u"\u0628", std::nullopt});  // starts above its word
  line.words.push_back(word);
  content.lines.push_back(line);
  content.baselineRows.push_back(40);  // below the line: moved onto its bottom edge

  // The line's confidence 0.5 becomes conf on its TextEquiv. The word and the glyph have no cut
  // confidence, so their Coords carry no conf.
  EXPECT_EQ(writePageXml(content),
            kHead +
                "  <Page imageFilename=\"p&amp;&lt;.tif\" imageWidth=\"100\" imageHeight=\"50\">\n"
                "    <ReadingOrder>\n"
                "      <OrderedGroup id=\"ro1\">\n"
                "        <RegionRefIndexed index=\"0\" regionRef=\"r1\"/>\n"
                "      </OrderedGroup>\n"
                "    </ReadingOrder>\n"
                "    <TextRegion id=\"r1\" custom=\"readingOrder {index:0;}\" "
                "readingDirection=\"right-to-left\">\n"
                "      <Coords points=\"10,5 99,5 99,35 10,35\"/>\n"
                "      <TextLine id=\"l1\" custom=\"readingOrder {index:0;}\" "
                "readingDirection=\"right-to-left\">\n"
                "        <Coords points=\"10,5 99,5 99,35 10,35\"/>\n"
                "        <Baseline points=\"10,35 99,35\"/>\n"
                "        <Word id=\"l1w1\">\n"
                "          <Coords points=\"50,5 99,5 99,35 50,35\"/>\n"
                "          <Glyph id=\"l1w1g1\" custom=\"structure {type:paw;}\">\n"
                "            <Coords points=\"60,5 70,5 70,10 60,10\"/>\n"
                "            <TextEquiv>\n"
                "              <Unicode>\xD8\xA8</Unicode>\n"
                "            </TextEquiv>\n"
                "          </Glyph>\n"
                "          <TextEquiv>\n"
                "            <Unicode>\xD8\xA8</Unicode>\n"
                "          </TextEquiv>\n"
                "        </Word>\n"
                "        <TextEquiv conf=\"0.5\">\n"
                "          <Unicode>\xD8\xA8 x</Unicode>\n"
                "        </TextEquiv>\n"
                "      </TextLine>\n"
                "    </TextRegion>\n"
                "  </Page>\n"
                "</PcGts>\n");
}

TEST(PageXmlWriter, APageWithoutLinesHasNoRegionAndTextIsEscapedByTheLibrary) {
  EXPECT_EQ(writePageXml(emptyPage()),
            kHead +
                "  <Page imageFilename=\"p&amp;&lt;.tif\" imageWidth=\"100\" imageHeight=\"50\"/>\n"
                "</PcGts>\n");

  PageXmlContent content = emptyPage();
  LayoutLine line;
  line.box = {0, 0, 10, 10};
  line.text = u"a<&>\"b\u0001\xD800";  // a control character and a lone surrogate: U+FFFD
  content.lines.push_back(line);
  content.baselineRows.push_back(5);
  const std::string bytes = writePageXml(content);
  // EF BF BD is U+FFFD in UTF-8 and appears twice, once for each character that XML cannot hold.
  // The quote stays as it is, since it needs no escape in element content.
  EXPECT_NE(bytes.find("<Unicode>a&lt;&amp;&gt;\"b\xEF\xBF\xBD\xEF\xBF\xBD</Unicode>"),
            std::string::npos)
      << bytes;
  EXPECT_EQ(bytes.find("readingDirection"), std::string::npos);  // no Arabic
}

// The line has two glyphs that meet at column 70. The right one comes first in reading order and
// is closed by that cut, so it carries the value 0.25.
TEST(PageXmlWriter, CutConfidenceIsTheConfOfTheCoordsItCloses) {
  PageXmlContent content = emptyPage();
  LayoutLine line;
  line.box = {10, 5, 80, 30};
  line.text = u"\u0628\u0628";
  LayoutWord word;
  word.box = {50, 5, 40, 30};
  word.text = u"\u0628\u0628";
  word.glyphs.push_back({{70, 5, 20, 30}, u"\u0628", 0.25});
  word.glyphs.push_back({{50, 5, 20, 30}, u"\u0628", std::nullopt});  // closes no cut
  word.cutConfidence = 0.875;
  line.words.push_back(word);
  content.lines.push_back(line);
  content.baselineRows.push_back(30);

  const std::string xml = writePageXml(content);
  // The pattern starts at the Word tag, so that it matches the word's own Coords and not those of
  // a glyph.
  EXPECT_NE(xml.find("<Word id=\"l1w1\">\n          <Coords points=\"50,5 90,5 90,35 50,35\" "
                     "conf=\"0.875\"/>"),
            std::string::npos);
  EXPECT_NE(xml.find("<Coords points=\"70,5 90,5 90,35 70,35\" conf=\"0.25\"/>"),
            std::string::npos);
  // The closing /> right after the points proves that no conf attribute is written for an empty
  // value.
  EXPECT_NE(xml.find("<Coords points=\"50,5 70,5 70,35 50,35\"/>"), std::string::npos);
}
