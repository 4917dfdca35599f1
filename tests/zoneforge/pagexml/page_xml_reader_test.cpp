/*
 * Feeds small PAGE documents, built as strings, to readPageXml and checks the page it returns or
 * the message of the exception it throws. The helpers nest: line makes one TextLine, document
 * wraps a body in the root and Page elements, and texts or refusal reduces the outcome to one
 * string to compare. The accepted documents cover text decoding, namespaces, reading order and the
 * boxes of lines. The refused ones fix the exact wording of the messages, so a changed message has
 * to be changed here too.
 */
#include "pagexml/page_xml_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string kNs2019 = "http://schema.primaresearch.org/PAGE/gts/pagecontent/2019-07-15";

// document wraps `body` in a PcGts of namespace `ns` and a 1000 x 800 Page.
std::string document(const std::string& body, const std::string& ns = kNs2019,
                     const std::string& size = "imageWidth=\"1000\" imageHeight=\"800\"") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PcGts xmlns=\"" + ns +
         "\"><Page imageFilename=\"page.tif\" " + size + ">" + body + "</Page></PcGts>";
}

// The text also serves as the id, so it must suit both an attribute and element content. A value
// for `extra` has to begin with a space, since it follows the closing quote of the id directly.
std::string line(const std::string& text, const std::string& points, const std::string& extra = "") {
  return "<TextLine id=\"" + text + "\"" + extra + "><Coords points=\"" + points +
         "\"/><TextEquiv><Unicode>" + text + "</Unicode></TextEquiv></TextLine>";
}

std::string texts(const ImportedPage& page) {
  // Narrows each UTF-16 unit to one char, which keeps ASCII texts intact and no others. The
  // semicolon after each text makes an empty line visible.
  std::string all;
  for (const ImportedLine& l : page.lines) all += std::string(l.text.begin(), l.text.end()) + ";";
  return all;
}

// Gives the message of the refusal, or "accepted" when nothing is thrown. An exception of another
// type is not caught and fails the test.
std::string refusal(const std::string& bytes) {
  try {
    readPageXml(bytes);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "accepted";
}

}  // namespace

TEST(PageXmlReader, ReadsImageSizeBoxesAndTexts) {
  const ImportedPage page = readPageXml(document(
      "<TextRegion id=\"r\"><Coords points=\"0,0 10,0 10,10 0,10\"/>" +
      line("a", "10,20 110,25 105,60 12,58") + "</TextRegion>"));
  EXPECT_EQ(page.imageFilename, u"page.tif");
  EXPECT_EQ(page.width, 1000);
  EXPECT_EQ(page.height, 800);
  ASSERT_EQ(page.lines.size(), 1u);
  EXPECT_EQ(page.lines[0].box, (PageBox{10, 20, 100, 40}));
  EXPECT_EQ(page.lines[0].text, u"a");
}

// Two TextEquiv elements compete and the first one supplies the text. The bytes D8 A8 are beh in
// UTF-8, and the entities and the character reference are resolved. Line break and tab turn into
// one space each and are not merged, hence the two spaces before x.
TEST(PageXmlReader, TakesTheFirstUnicodeAndDecodesItsText) {
  const ImportedPage page = readPageXml(document(
      "<TextRegion id=\"r\"><TextLine id=\"l\"><Coords points=\"1,1 5,5\"/>"
      "<TextEquiv index=\"1\"><Unicode>\xD8\xA8&amp;&lt;&#x627;\n\tx</Unicode></TextEquiv>"
      "<TextEquiv index=\"2\"><Unicode>second</Unicode></TextEquiv></TextLine></TextRegion>"));
  ASSERT_EQ(page.lines.size(), 1u);
  EXPECT_EQ(page.lines[0].text, u"\u0628&<\u0627  x");  // line break and tab become spaces
}

TEST(PageXmlReader, AcceptsTheFourSchemasInBothSpellings) {
  for (const std::string scheme : {"http://", "https://"}) {
    for (const std::string date : {"2013-07-15", "2017-07-15", "2018-07-15", "2019-07-15"}) {
      const std::string ns = scheme + "schema.primaresearch.org/PAGE/gts/pagecontent/" + date;
      SCOPED_TRACE(ns);
      EXPECT_EQ(texts(readPageXml(document("<TextRegion id=\"r\">" + line("a", "1,1 2,2") +
                                           "</TextRegion>", ns))),
                "a;");
    }
  }
}

TEST(PageXmlReader, OrdersLinesByTheDocumentsReadingOrder) {
  // Line b stands before a in the document but has the higher index, so a reader that ignored the
  // index on lines would give b;a; for this region.
  const std::string r1 = "<TextRegion id=\"r1\" custom=\"readingOrder {index:1;}\">" +
                         line("b", "1,1 2,2", " custom=\"readingOrder {index:1;}\"") +
                         line("a", "1,1 2,2", " custom=\"readingOrder {index:0;}\"") +
                         "</TextRegion>";
  // These lines carry no index and keep their document order. The region's own index 0 puts it
  // before r1 unless a ReadingOrder element decides otherwise.
  const std::string r2 = "<TextRegion id=\"r2\" custom=\"readingOrder {index:0;}\">" +
                         line("c", "1,1 2,2") + line("d", "1,1 2,2") + "</TextRegion>";
  // The first case lists r2 before r1 but gives r1 index 0, so sorting by index and following the
  // list give different results. In the third case r2 stands first in the document and has the
  // lower custom index, yet it comes after r1, the one region the groups name.
  const struct {
    std::string body;
    std::string expected;
    const char* why;
  } kCases[] = {
      {"<ReadingOrder><OrderedGroup id=\"g\"><RegionRefIndexed index=\"1\" regionRef=\"r2\"/>"
       "<RegionRefIndexed index=\"0\" regionRef=\"r1\"/></OrderedGroup></ReadingOrder>" + r1 + r2,
       "a;b;c;d;", "the ReadingOrder element by index wins over custom region indexes"},
      {r1 + r2, "c;d;a;b;", "no ReadingOrder: the regions' custom indexes"},
      {"<ReadingOrder><UnorderedGroup id=\"u\"><OrderedGroup id=\"g2\">"
       "<RegionRefIndexed index=\"0\" regionRef=\"r1\"/></OrderedGroup></UnorderedGroup>"
       "</ReadingOrder>" + r2 + r1,
       "a;b;c;d;", "nested groups; a region left out follows in document order"},
      {"<TextRegion id=\"p\">" + line("x", "1,1 2,2") + line("y", "1,1 2,2") + "</TextRegion>" +
           "<TableRegion id=\"t\"><TextRegion id=\"n\">" + line("z", "1,1 2,2") +
           "</TextRegion></TableRegion>",
       "x;y;z;", "document order, lines of nested regions included"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(texts(readPageXml(document(c.body))), c.expected);
  }
}

TEST(PageXmlReader, FindsABoxWithoutCoordsAndClipsToThePage) {
  const ImportedPage page = readPageXml(document(
      "<TextRegion id=\"r\">" + line("a", "100,100 300,100 300,140 100,140") +
      "<TextLine id=\"b\"><Coords/><Baseline points=\"100,300 500,310\"/></TextLine>"
      "<TextLine id=\"c\"><Coords><Point x=\"5\" y=\"6\"/><Point x=\"50\" y=\"60\"/></Coords>"
      "</TextLine>" +
      line("d", "-20,700 1200,700 1200,900 -20,900") +
      "<TextLine id=\"e\"/></TextRegion>"));
  // Line b has a baseline on rows 300 to 310 and takes the mean height of 98. Its box starts 73
  // rows above the baseline, at 227, and ends at 335, 25 rows below it. Line d enters the mean
  // with its height of 200 before clipping; the clipped 99 would give a mean of 64. Line e has no
  // Coords and does not count in the divisor.
  const std::vector<PageBox> expected = {
      {100, 100, 200, 40},
      {100, 300 - 73, 400, 10 + 98},  // mean height of the Coords boxes (40 + 54 + 200) / 3
      {5, 6, 45, 54},                 // the Point children of the oldest form
      {0, 700, 999, 99},              // clipped to columns 0..999 and rows 0..799
      {0, 0, 0, 0},                   // neither Coords nor Baseline
  };
  ASSERT_EQ(page.lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(page.lines[i].box, expected[i]);
  }
}

TEST(PageXmlReader, RefusesWhatIsNoPageDocument) {
  // Each entity holds ten of the one before it, starting from ten letters, so i would expand to a
  // billion characters. The expected message names the declaration, not the size.
  const std::string billionLaughs =
      "<?xml version=\"1.0\"?><!DOCTYPE PcGts [<!ENTITY a \"aaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
      "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
      "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\"><!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">"
      "]><PcGts xmlns=\"" + kNs2019 + "\"><Page imageFilename=\"&i;\" imageWidth=\"1\" "
      "imageHeight=\"1\"/></PcGts>";
  // An entity that refers to a local file gets the same message as the nested entities, since the
  // declaration alone is the reason for refusal.
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE PcGts [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<PcGts xmlns=\"" + kNs2019 + "\"><Page imageFilename=\"&x;\" imageWidth=\"1\" "
      "imageHeight=\"1\"/></PcGts>";
  std::string deep = document("");
  const std::string open = "<TextRegion id=\"r\">";
  std::string nested;
  // 300 nested regions exceed the parser's depth limit of 256, while the document stays far below
  // the size limit.
  for (int i = 0; i < 300; ++i) nested += open;
  for (int i = 0; i < 300; ++i) nested += "</TextRegion>";
  deep = document(nested);

  // The messages are compared whole. 65 << 20 bytes is one MiB above the limit of 67108864, and
  // those spaces would not be well-formed XML either, so the message shows that the size is
  // checked first. The 11 MiB attribute passes the size check and is stopped by the parser's own
  // limit on attribute values.
  const struct {
    std::string bytes;
    std::string message;
  } kCases[] = {
      {"<PcGts", "not well-formed XML (line 1: Couldn't find end of Start Tag PcGts line 1)"},
      {"<PcGts xmlns=\"http://schema.primaresearch.org/PAGE/gts/pagecontent/2010-03-19\"/>",
       "not a PAGE document: the root element is <PcGts> in namespace "
       "http://schema.primaresearch.org/PAGE/gts/pagecontent/2010-03-19, not a PcGts of the "
       "2013, 2017, 2018 or 2019 page-content schema"},
      {"<YVEN/>",
       "not a PAGE document: the root element is <YVEN> in no namespace, not a PcGts of the "
       "2013, 2017, 2018 or 2019 page-content schema"},
      {"<PcGts xmlns=\"" + kNs2019 + "\"/>", "the PAGE document has no Page element"},
      {document("", kNs2019, "imageWidth=\"foo\" imageHeight=\"8\""),
       "the Page's imageWidth \"foo\" is not a whole number from 0 to 1000000"},
      {document("", kNs2019, "imageWidth=\"10\" imageHeight=\"-8\""),
       "the Page's imageHeight \"-8\" is not a whole number from 0 to 1000000"},
      {document("", kNs2019, "imageWidth=\"10\""), "the Page has no imageHeight"},
      {"<PcGts xmlns=\"" + kNs2019 + "\"><Page imageWidth=\"1\" imageHeight=\"1\"/></PcGts>",
       "the Page has no imageFilename"},
      {billionLaughs, "has a document type declaration, which page documents never have"},
      {external, "has a document type declaration, which page documents never have"},
      {std::string(65 << 20, ' '), "larger than 67108864 bytes"},
      {document("<TextRegion id=\"" + std::string(11 << 20, 'a') + "\"/>"),
       "not well-formed XML (line 2: AttValue length too long)"},
  };
  for (const auto& c : kCases) {
    // Cuts the input to 80 characters, because some cases are many megabytes long and would
    // otherwise be printed whole on failure.
    SCOPED_TRACE(c.bytes.substr(0, 80));
    EXPECT_EQ(refusal(c.bytes), c.message);
  }
  const std::string deepRefusal = refusal(deep);
  // rfind with position 0 finds the text at the very start or not at all, so this is a prefix
  // test. What the parser adds after the limit is left open.
  EXPECT_EQ(deepRefusal.rfind("not well-formed XML (line 2: Excessive depth in document: 256", 0),
            0u)
      << deepRefusal;
}
