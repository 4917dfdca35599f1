// -topagexml and -frompagexml run on pages the workflow makes, on hostile files, and on the real
// PAGE exports of the shared folder.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "QORImage.h"
#include "cli_harness.h"
#include "shared_data.h"

using namespace zftest;
namespace fs = std::filesystem;

namespace {

// Serves both ways: exported documents must declare exactly this namespace, and most of the import
// tests build their input with it.
const std::string kNs2019 = "http://schema.primaresearch.org/PAGE/gts/pagecontent/2019-07-15";

// runOk runs zoneforge and expects status 0 without error output.
void runOk(const std::vector<std::string>& args, const fs::path& cwd) {
  const RunResult r = runProgram(zoneforgeExe(), args, cwd);
  // A fatal assertion leaves only runOk, not its caller, so later steps still run after a failure.
  // The mode's name in the message shows which step broke first.
  ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
  ASSERT_EQ(r.err, "") << args[0];
}

// Workflow holds the page files of the demo workflow on the bundled sample page, made once.
class Workflow : public ::testing::Test {
 protected:
  // GoogleTest calls this once, before the first test of the suite. The order matters because each
  // run reads a file written earlier: 3-shrunk.xml feeds the word branch (4a, 5a), the paw branch
  // (4b, 5b) and -solopaw, and -updatepaw starts from 4b-pawcuts.xml.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const fs::path samples = fs::path(ZF_SOURCE_DIR) / "samples";
    fs::copy_file(samples / "sample.tif", dir_->file("sample.tif"));
    fs::copy_file(samples / "sample.txt", dir_->file("sample.txt"));
    const fs::path& d = dir_->path();
    runOk({"-textline", "sample.tif", "1-lines.xml"}, d);
    runOk({"-merge", "sample.txt", "1-lines.xml", "2-merged.xml"}, d);
    runOk({"-shrink", "sample.tif", "2-merged.xml", "3-shrunk.xml"}, d);
    runOk({"-segword", "sample.tif", "3-shrunk.xml", "4a-wordcuts.xml"}, d);
    runOk({"-splitword", "sample.tif", "4a-wordcuts.xml", "5a-words.xml", "-readorderRL"}, d);
    runOk({"-paw", "sample.tif", "3-shrunk.xml", "4b-pawcuts.xml"}, d);
    runOk({"-word", "sample.tif", "4b-pawcuts.xml", "5b-words.xml"}, d);
    runOk({"-solopaw", "sample.tif", "3-shrunk.xml", "4c-solopaw.xml"}, d);
    runOk({"-updatepaw", "sample.tif", "4b-pawcuts.xml", "4d-updatepaw.xml"}, d);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // Shared by all tests of the fixture, which also write their own results into it. A new test
  // must not reuse the name of a workflow file, or later tests would read the changed file.
  static TempDir* dir_;
};
TempDir* Workflow::dir_ = nullptr;

// Names without extension: the export test appends .xml for the input and .page.xml for the
// result. A file added to the workflow is exported and validated only once it is listed here.
const std::vector<std::string> kPageKinds = {"1-lines",     "2-merged",    "3-shrunk",
                                             "4a-wordcuts", "5a-words",    "4b-pawcuts",
                                             "5b-words",    "4c-solopaw", "4d-updatepaw"};

// Parsed is a PAGE document read back for checks.
struct Parsed {
  explicit Parsed(const fs::path& file)
      : doc(xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET)) {}
  ~Parsed() { xmlFreeDoc(doc); }
  xmlDoc* doc;
};

// Looks at direct children only and compares the local name, ignoring the namespace. The list is
// empty when nothing matches, so the callers' at(0) throws, which GoogleTest reports as a failure
// of the test.
std::vector<xmlNode*> children(xmlNode* node, const std::string& name) {
  std::vector<xmlNode*> list;
  for (xmlNode* c = node->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(c->name)) {
      list.push_back(c);
    }
  }
  return list;
}

// xmlGetProp returns an allocated copy that the caller has to release with xmlFree. A missing
// attribute and an empty one both give "", so callers cannot tell them apart.
std::string attr(xmlNode* node, const char* name) {
  xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

// Joins the text of the node and all its descendants with entities already replaced, so the result
// compares directly with plain text. The buffer is the caller's to free, as in attr.
std::string content(xmlNode* node) {
  xmlChar* v = xmlNodeGetContent(node);
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

// Rect is the bounding box of a points attribute.
struct Rect {
  // Starts inside out, with minima above the expected coordinates and maxima below zero, so the
  // first point sets all four sides. Without points it stays that way and would pass as inside an
  // ordinary box, which is why lines are also checked by count.
  long x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  size_t count = 0;
};
// "10,22 580,22 580,310 10,310" gives x0 = 10, y0 = 22, x1 = 580, y1 = 310 and count = 4. The
// pattern takes digits only, so a minus sign would be skipped and not read as part of the number.
Rect rect(const std::string& points) {
  Rect r;
  static const std::regex pair("(\\d+),(\\d+)");
  for (auto it = std::sregex_iterator(points.begin(), points.end(), pair);
       it != std::sregex_iterator(); ++it) {
    const long x = std::stol((*it)[1]), y = std::stol((*it)[2]);
    r.x0 = std::min(r.x0, x), r.y0 = std::min(r.y0, y);
    r.x1 = std::max(r.x1, x), r.y1 = std::max(r.y1, y);
    ++r.count;
  }
  return r;
}
// Shared edges count as inside, so a word may fill its line's box completely.
bool inside(const Rect& child, const Rect& parent) {
  return child.x0 >= parent.x0 && child.y0 >= parent.y0 && child.x1 <= parent.x1 &&
         child.y1 <= parent.y1;
}
Rect coordsOf(xmlNode* node) { return rect(attr(children(node, "Coords").at(0), "points")); }

// lineTexts lists the text of every TextLine of an exported document, in document order, after
// checking the shape every reader accepts.
std::vector<std::string> checkedLineTexts(const fs::path& file) {
  Parsed parsed(file);
  EXPECT_NE(parsed.doc, nullptr);
  if (!parsed.doc) return {};
  xmlNode* root = xmlDocGetRootElement(parsed.doc);
  EXPECT_EQ(reinterpret_cast<const char*>(root->ns->href), kNs2019);
  EXPECT_EQ(root->ns->prefix, nullptr);  // the default namespace, no prefix
  xmlNode* page = children(root, "Page").at(0);
  std::vector<std::string> texts;
  for (xmlNode* region : children(page, "TextRegion")) {
    const Rect regionBox = coordsOf(region);
    // The reading order restarts at 0 in each region and must follow the order of the elements in
    // the document.
    int index = 0;
    for (xmlNode* line : children(region, "TextLine")) {
      EXPECT_EQ(attr(line, "custom"), "readingOrder {index:" + std::to_string(index++) + ";}");
      const Rect lineBox = coordsOf(line);
      // Four points means the line was written as its plain box. This helper therefore suits pages
      // whose zones have no outline of their own; the round-trip test with six and seven points
      // reads its output another way.
      EXPECT_EQ(lineBox.count, 4u);
      EXPECT_TRUE(inside(lineBox, regionBox));
      EXPECT_TRUE(inside(rect(attr(children(line, "Baseline").at(0), "points")), lineBox));
      const auto equivs = children(line, "TextEquiv");
      EXPECT_EQ(equivs.size(), 1u);
      // attr gives "" for an absent attribute, so this expects the single TextEquiv to have no
      // index.
      EXPECT_EQ(attr(equivs.at(0), "index"), "");
      for (xmlNode* word : children(line, "Word")) {
        const Rect wordBox = coordsOf(word);
        EXPECT_TRUE(inside(wordBox, lineBox));
        for (xmlNode* glyph : children(word, "Glyph")) {
          EXPECT_TRUE(inside(coordsOf(glyph), wordBox));
          EXPECT_EQ(attr(glyph, "custom"), "structure {type:paw;}");
        }
      }
      // Takes the TextEquiv directly under the TextLine, so text attached to its words does not
      // get mixed in.
      texts.push_back(content(children(equivs.at(0), "Unicode").at(0)));
    }
  }
  return texts;
}

// The expected texts: the lines of sample.txt without carriage returns, leaving out empty lines.
std::vector<std::string> sampleLines() {
  std::vector<std::string> lines;
  std::istringstream in(readFile(fs::path(ZF_SOURCE_DIR) / "samples" / "sample.txt"));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Removes the whole run of trailing CR and LF bytes, however long; line ends inside the file still
// take part in the comparison.
std::string withoutFinalLineEnds(const fs::path& file) {
  std::string bytes = readFile(file);
  while (!bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n')) bytes.pop_back();
  return bytes;
}

}  // namespace

// Works in two passes over the same files. The first exports and checks structure and text with
// libxml2 alone, so that much is tested even where the schema is not available; the second hands
// the exported files to xmllint.
TEST_F(Workflow, ExportsEveryKindOfPageFileValidAgainstTheSchema) {
  const fs::path schema = sharedFolder("schemas") / "pagecontent-2019-07-15.xsd";
  const std::string xmllint = XMLLINT_EXE;
  for (const std::string& kind : kPageKinds) {
    SCOPED_TRACE(kind);
    runOk({"-topagexml", "sample.tif", kind + ".xml", kind + ".page.xml"}, dir_->path());
    const std::vector<std::string> texts = checkedLineTexts(dir_->file(kind + ".page.xml"));
    // The file straight from -textline is held to a fixed count of 4, the others to the number of
    // non-empty lines in sample.txt.
    EXPECT_EQ(texts.size(), kind == "1-lines" ? 4u : sampleLines().size());
    // 1-lines is made before -merge brings in the text, so it has none to compare. For the
    // -solopaw and -updatepaw files only the number of lines is checked.
    if (kind != "1-lines" && kind != "4c-solopaw" && kind != "4d-updatepaw") {
      // The typed text comes back, whatever the zones cut it into.
      EXPECT_EQ(texts, sampleLines());
    }
  }
  // An empty path stands for "not available", so a missing schema folder and a missing xmllint
  // both end up in the same condition.
  SKIP_OR_FAIL_WITHOUT(sharedFolder("schemas").empty() || xmllint.empty() ? fs::path()
                                                                           : schema,
                       "the page-content schema or xmllint");
  for (const std::string& kind : kPageKinds) {
    SCOPED_TRACE(kind);
    const RunResult r = runProgram(
        xmllint, {"--noout", "--nonet", "--schema", schema.string(), kind + ".page.xml"},
        dir_->path());
    EXPECT_EQ(r.status, 0) << r.err;
  }
}

// The same sample is exported from two stages: the paw cuts must give Glyph elements inside words,
// while the page split into words must give Word elements and no Glyph.
TEST_F(Workflow, WordsAndPawsBecomeWordAndGlyphElements) {
  runOk({"-topagexml", "sample.tif", "4b-pawcuts.xml", "paw.page.xml"}, dir_->path());
  runOk({"-topagexml", "sample.tif", "5a-words.xml", "words.page.xml"}, dir_->path());
  const std::string paws = readFile(dir_->file("paw.page.xml"));
  const std::string words = readFile(dir_->file("words.page.xml"));
  EXPECT_NE(paws.find("<Glyph id=\"l1w1g1\" custom=\"structure {type:paw;}\">"), std::string::npos);
  EXPECT_NE(words.find("<Word id=\"l1w4\">"), std::string::npos);
  EXPECT_EQ(words.find("<Glyph"), std::string::npos);
  for (const std::string* doc : {&paws, &words}) {
    // rfind with position 0 can match only at the very start, so this is a prefix test. It also
    // pins the declaration, the default namespace and the indentation byte by byte; the version
    // comes from the build and needs no edit here.
    EXPECT_EQ(doc->rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PcGts xmlns=\"" + kNs2019 +
                             "\">\n  <Metadata>\n    <Creator>zoneforge " ZONEFORGE_VERSION
                             "</Creator>\n",
                         0),
              0u);
    EXPECT_NE(doc->find("<Page imageFilename=\"sample.tif\""), std::string::npos);
    EXPECT_NE(doc->find("<TextRegion id=\"r1\" custom=\"readingOrder {index:0;}\" "
                        "readingDirection=\"right-to-left\">"),
              std::string::npos);
    EXPECT_NE(doc->find("<ReadingOrder>\n      <OrderedGroup id=\"ro1\">\n        "
                        "<RegionRefIndexed index=\"0\" regionRef=\"r1\"/>"),
              std::string::npos);
  }
}

// Exports the shrunk page, imports it again and compares files, then takes the imported page
// through -paw and -word to show that later modes accept it as they do the original.
TEST_F(Workflow, ImportGivesBackTheLineZonesAndTexts) {
  const fs::path& d = dir_->path();
  runOk({"-topagexml", "sample.tif", "3-shrunk.xml", "shrunk.page.xml"}, d);
  runOk({"-frompagexml", "shrunk.page.xml", "back.xml"}, d);
  // The zone lines of -merge and -shrink keep -textline's attribute order, so the round trip
  // gives back the same file, header included, but for the empty lines that loading and saving
  // a page file appends at its end.
  EXPECT_EQ(readFile(dir_->file("back.xml")), withoutFinalLineEnds(dir_->file("3-shrunk.xml")));

  // The workflow goes on from an imported page.
  runOk({"-paw", "sample.tif", "back.xml", "back-paw.xml"}, d);
  runOk({"-word", "sample.tif", "back-paw.xml", "back-words.xml"}, d);
  runOk({"-topagexml", "sample.tif", "back-words.xml", "back-words.page.xml"}, d);
  // Cutting the imported page must give the same paw file as cutting the page that never left the
  // workflow.
  EXPECT_EQ(withoutFinalLineEnds(dir_->file("back-paw.xml")),
            withoutFinalLineEnds(dir_->file("4b-pawcuts.xml")));
  EXPECT_EQ(checkedLineTexts(dir_->file("back-words.page.xml")), sampleLines());
}

TEST(CliFromPageXml, WritesThePageFileByteForByte) {
  TempDir dir;
  // Line b stands first in the file but has reading index 1, so the import must reorder the two.
  // Line a reaches beyond the 600-pixel page on both sides and has no text, and neither line has a
  // baseline. The namespace is the 2013 one, with https.
  writeFile(dir.file("in.xml"),
            "<?xml version=\"1.0\"?>\n<PcGts xmlns=\"https://schema.primaresearch.org/PAGE/gts/"
            "pagecontent/2013-07-15\"><Page imageFilename=\"p&amp;1.tif\" imageWidth=\"600\" "
            "imageHeight=\"400\"><TextRegion id=\"r\">"
            "<TextLine id=\"b\" custom=\"readingOrder {index:1;}\"><Coords points=\"10,200 500,"
            "210 500,260 10,250\"/><TextEquiv><Unicode>\xD8\xA8 &lt;x&gt; \"q\"</Unicode>"
            "</TextEquiv></TextLine>"
            "<TextLine id=\"a\" custom=\"readingOrder {index:0;}\"><Coords points=\"-4,50 610,"
            "50 610,90 -4,90\"/></TextLine></TextRegion></Page></PcGts>");
  const RunResult r = runProgram(zoneforgeExe(), {"-frompagexml", "in.xml", "out.xml"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // Line a runs from -4 to 610 and is clamped to 0 to 599, giving col 0 and width 599. Widths are
  // plain differences: line b has 500 - 10 = 490 and 260 - 200 = 60. The rectangular outline of a
  // becomes the box alone, while the slanted one of b is kept as a polygon. Quotes in the text
  // must be escaped because it moves into an attribute.
  EXPECT_EQ(readFile(dir.file("out.xml")),
            kBom +
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                "<YVEN xmlns=\"http://zoneforge.invalid/yven/1.0\" version=\"1.0\">\r\n"
                "<DL_DOCUMENT src=\"p&amp;1.tif\" docTag=\"xml\" NrOfPages=\"1\">\r\n"
                "<DL_PAGE yven_type=\"DL_PAGE\" src=\"p&amp;1.tif\" pageID=\"1\" width=\"600\" "
                "height=\"400\">\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"0\" row=\"50\" "
                "width=\"599\" height=\"40\" offsets=\"\" contents=\"\" segmentation=\"word\" > "
                "</DL_ZONE>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" col=\"10\" row=\"200\" "
                "width=\"490\" height=\"60\" polygon=\"10,200 500,210 500,260 10,250\" "
                "offsets=\"\" contents=\"\xD8\xA8 &lt;x&gt; &quot;q&quot;\" segmentation=\"word\" > "
                "</DL_ZONE>\r\n"
                "\t\t</DL_PAGE>\r\n\t</DL_DOCUMENT>\r\n</YVEN>");
}

// Imports three lines and exports them again. Outlines a and b and all baselines must come back
// point for point, including the right-to-left order of the baselines; outline c crosses itself
// and is replaced by its box.
TEST(CliFromPageXml, OutlinesAndBaselinesSurviveARoundTrip) {
  TempDir dir;
  ASSERT_TRUE(QORImage(600, 400, 8, true).qorSaveImage(dir.file("p.bmp").string()));
  const std::string sloped = "20,40 300,30 580,22 580,70 300,80 20,92";
  const std::string wavy = "20,120 140,112 260,118 380,110 580,116 580,170 20,176";
  writeFile(dir.file("in.xml"),
            "<PcGts xmlns=\"" + kNs2019 + "\"><Page imageFilename=\"p.bmp\" imageWidth=\"600\" "
            "imageHeight=\"400\"><TextRegion id=\"r\">"
            "<TextLine id=\"a\"><Coords points=\"" + sloped + "\"/><Baseline points=\"570,60 "
            "300,68 30,80\"/><TextEquiv><Unicode>a</Unicode></TextEquiv></TextLine>"
            "<TextLine id=\"b\"><Coords points=\"" + wavy + "\"/><Baseline points=\"570,160 "
            "400,152 200,158 30,150\"/><TextEquiv><Unicode>b</Unicode></TextEquiv></TextLine>"
            "<TextLine id=\"c\"><Coords points=\"10,300 20,310 20,300 10,310\"/>"  // a bow tie
            "<Baseline points=\"20,308 10,306\"/><TextEquiv><Unicode>c</Unicode></TextEquiv></TextLine>"
            "</TextRegion></Page></PcGts>");
  runOk({"-frompagexml", "in.xml", "zones.xml"}, dir.path());
  runOk({"-topagexml", "p.bmp", "zones.xml", "out.xml"}, dir.path());
  const std::string out = readFile(dir.file("out.xml"));
  std::vector<std::string> points;
  // The raw string needs its own delimiter, because the pattern contains a closing parenthesis
  // followed by a quote, which would end a plain one.
  const std::regex pointsAttribute(R"re(<(Coords|Baseline) points="([^"]*)")re");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), pointsAttribute);
       it != std::sregex_iterator(); ++it) {
    points.push_back((*it)[1].str() + " " + (*it)[2].str());
  }
  // Matches come in document order, so the region is first. Its box joins all three lines: left 10
  // and bottom 310 come from c, top 22 from a, and right 580 from a and b.
  EXPECT_EQ(points, (std::vector<std::string>{
                        "Coords 10,22 580,22 580,310 10,310",  // the region
                        "Coords " + sloped, "Baseline 570,60 300,68 30,80",
                        "Coords " + wavy, "Baseline 570,160 400,152 200,158 30,150",
                        "Coords 10,300 20,300 20,310 10,310",  // the refused outline's box
                        "Baseline 20,308 10,306"}));
}

TEST(CliFromPageXml, RefusesBadFilesWithAMessageAndNoOutput) {
  TempDir dir;
  std::string deep;
  // 5000 nested elements go far beyond the depth of 256 at which libxml2 stops by default.
  for (int i = 0; i < 5000; ++i) deep += "<a>";
  const struct {
    std::string bytes;
    // Compared in full. The messages for malformed XML quote libxml2's own wording, so a library
    // release that rephrases them changes the expected text. The entity case would expand &lol3;
    // to 10 x 10 = 100 copies of "lol"; the expected message shows that the declaration alone is
    // enough to refuse it.
    std::string message;
  } kCases[] = {
      {"<?xml version=\"1.0\"?>\n<YVEN version=\"1.0\"/>",
       "in.xml: not a PAGE document: the root element is <YVEN> in no namespace, not a PcGts of "
       "the 2013, 2017, 2018 or 2019 page-content schema\n"},
      {"<PcGts xmlns=\"" + kNs2019 + "\"><Page>",
       "in.xml: not well-formed XML (line 1: Premature end of data in tag Page line 1)\n"},
      {"<PcGts xmlns=\"" + kNs2019 + "\"><Page imageFilename=\"a.tif\" imageWidth=\"foo\" "
       "imageHeight=\"1\"/></PcGts>",
       "in.xml: the Page's imageWidth \"foo\" is not a whole number from 0 to 1000000\n"},
      {"<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
       "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\"><!ENTITY lol3 "
       "\"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]><PcGts xmlns=\"" +
           kNs2019 + "\"><Page imageFilename=\"&lol3;\" imageWidth=\"1\" imageHeight=\"1\"/>"
           "</PcGts>",
       "in.xml: has a document type declaration, which page documents never have\n"},
      {deep,
       "in.xml: not well-formed XML (line 1: Excessive depth in document: 256 use XML_PARSE_HUGE "
       "option)\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    // Each case overwrites the same input in one folder, so an out.xml left by any case would also
    // fail the cases after it.
    writeFile(dir.file("in.xml"), c.bytes);
    const RunResult r = runProgram(zoneforgeExe(), {"-frompagexml", "in.xml", "out.xml"},
                                   dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message);
    EXPECT_FALSE(fs::exists(dir.file("out.xml")));
  }
  const RunResult r = runProgram(zoneforgeExe(), {"-frompagexml", "none.xml", "out.xml"},
                                 dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "none.xml: cannot be read\n");
  // The output name is left out here. The complaint about arguments goes to standard output,
  // unlike the file errors above.
  EXPECT_EQ(runProgram(zoneforgeExe(), {"-frompagexml", "in.xml"}, dir.path()).out,
            "not enough arguments");
}

TEST(CliToPageXml, RefusesMissingFilesWithoutOutput) {
  TempDir dir;
  // The page file exists, though empty, so in the first case only the image is missing. The second
  // case pairs a readable image with a missing page file, which keeps the two messages apart.
  writeFile(dir.file("page.xml"), "");
  ASSERT_TRUE(QORImage(20, 10, 8, true).qorSaveImage(dir.file("page.bmp").string()));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } kCases[] = {
      {{"-topagexml", "none.bmp", "page.xml", "out.xml"},
       "cannot read page image: none.bmp (no pixel data, or a depth other than 1, 8 or 24 "
       "bits)\n"},
      {{"-topagexml", "page.bmp", "none.xml", "out.xml"}, "cannot read page file: none.xml\n"},
  };
  for (const auto& c : kCases) {
    const RunResult r = runProgram(zoneforgeExe(), c.args, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
    EXPECT_FALSE(fs::exists(dir.file("out.xml")));
  }
}
