// Real PAGE documents of other tools, read from the shared folder beside the checkout. Each test
// skips visibly when its folder is missing, and fails instead when CI is set.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "pagexml/page_xml_reader.h"
#include "pagexml/xml_document.h"
#include "pagexml/xml_text.h"
#include "shared_data.h"

namespace fs = std::filesystem;
using zftest::sharedFolder;

namespace {

// Outcome is what reading one file gave: its page, or the message of its refusal.
struct Outcome {
  // Empty when the file was read. Otherwise `page` keeps its default state, without lines, which
  // is why the refused cases below expect 0 lines.
  std::string refusal;
  ImportedPage page;
};

// Turns a thrown refusal into a value, so that one table can hold files that import and files that
// do not. A file that cannot be opened also ends up here, as "cannot be read", and then fails the
// comparison of messages instead of passing unnoticed.
Outcome read(const fs::path& file) {
  Outcome outcome;
  try {
    const auto bytes = readFileLimited(file.u16string(), kMaxXmlFileBytes);
    if (!bytes) throw std::runtime_error("cannot be read");
    outcome.page = readPageXml(*bytes);
  } catch (const std::runtime_error& e) {
    outcome.refusal = e.what();
  }
  return outcome;
}

std::vector<std::string> texts(const ImportedPage& page) {
  std::vector<std::string> list;
  // Converts each text to a narrow string, so that it can be compared with the literals in the
  // tables.
  for (const ImportedLine& line : page.lines) list.push_back(toXmlText(line.text));
  return list;
}

}  // namespace

// Checks the message, the number of lines and the first texts of each file. In explicit_ro.xml the
// lines of region 2 come before those of region 1, so the expected texts also prove the reading
// order.
TEST(PageXmlTestData, ExportsOfOtherToolsImportOrAreRefused) {
  const fs::path folder = sharedFolder("testdata/pagexml");
  SKIP_OR_FAIL_WITHOUT(folder, "testdata/pagexml");
  const struct {
    const char* file;
    std::string refusal;                  // empty: imports
    size_t lines;
    std::vector<std::string> firstTexts;  // the first lines in reading order
  } kCases[] = {
      {"transkribus-export.xml", "", 5,
       {"$pag:39", "", "y salvedades alli expressadas; Y fue acetada;"}},
      {"cPAS-2000.xml", "", 97, {}},
      {"explicit_ro.xml", "", 5,
       {"Line 1 in region 2", "Line 2 in region 2", "Line 1 in region 1", "Line 2 in region 1",
        "Line 1 in region 3"}},
      {"explicit_ro_unordered.xml", "", 3, {"Line 1", "Line 2", "Line 3"}},
      {"missing_coords_ro.xml", "", 4,
       {"Line 1 in region 1", "Line 2 in region 1", "Line in region without coords",
        "Line 1 in region 2"}},
      {"missing_coords_transkribus.xml", "", 4, {"Line 1", "Line 2", "Line 3", "Line 4"}},
      {"zero_dims.xml", "", 0, {}},
      {"invalid/dims.xml",
       "the Page's imageWidth \"foo\" is not a whole number from 0 to 1000000", 0, {}},
      {"invalid/image.xml", "the Page has no imageFilename", 0, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    const Outcome outcome = read(folder / c.file);
    EXPECT_EQ(outcome.refusal, c.refusal);
    EXPECT_EQ(outcome.page.lines.size(), c.lines);
    const std::vector<std::string> all = texts(outcome.page);
    // Bounded by both lists, because the line count above is checked with EXPECT and the test runs
    // on after a mismatch. An empty firstTexts leaves the texts of that file unchecked.
    for (size_t i = 0; i < c.firstTexts.size() && i < all.size(); ++i) {
      EXPECT_EQ(all[i], c.firstTexts[i]) << "line " << i;
    }
  }
  const Outcome explicitOrder = read(folder / "explicit_ro.xml");
  EXPECT_EQ(explicitOrder.page.lines.at(0).box, (PageBox{10, 320, 480, 130}));
}

TEST(PageXmlTestData, ArabicPagesImportEveryLineWithItsText) {
  const fs::path rasam = sharedFolder("testdata/rasam");
  const fs::path moc = sharedFolder("testdata/vml-moc");
  // The macro takes a single path, so an empty one is passed when either folder is missing. The
  // test needs both.
  SKIP_OR_FAIL_WITHOUT(rasam.empty() || moc.empty() ? fs::path() : rasam,
                       "testdata/rasam or testdata/vml-moc");
  const Outcome manuscript = read(rasam / "BULAC_MS_ARA_1977_0012.xml");
  ASSERT_EQ(manuscript.refusal, "");
  EXPECT_EQ(manuscript.page.width, 920);
  EXPECT_EQ(manuscript.page.height, 1417);
  // Must stop the test on a mismatch, since the first text and the first box are read by index
  // below.
  ASSERT_EQ(manuscript.page.lines.size(), 32u);
  EXPECT_EQ(texts(manuscript.page)[0],
            "\u0639\u0644\u064a\u0647 \u0648\u0647\u0648 \u0628\u0643\u0644 "
            "\u0634\u0649\u0621 \u0639\u0644\u064a\u0645 \u0642\u0627\u0644 \u0648\u0647\u0628 "
            "\u0627\u0628\u0646 \u0645\u0646\u0628\u0647 \u062b\u0645 \u062e\u0644\u0642 "
            "\u0627\u0644\u0644\u0647 \u0628\u0639\u062f \u062e\u0644\u0642 "
            "\u0627\u0644\u0631\u0648\u062d");
  EXPECT_EQ(manuscript.page.lines[0].box, (PageBox{72, 70, 650, 71}));
  for (const ImportedLine& line : manuscript.page.lines) EXPECT_FALSE(line.text.empty());

  const struct {
    const char* file;
    size_t lines;
    int width;
    int height;
  } kMoc[] = {{"moc_train_11.xml", 10, 2656, 3376}, {"moc_test_8.xml", 20, 2682, 3762}};
  for (const auto& c : kMoc) {
    SCOPED_TRACE(c.file);
    const Outcome outcome = read(moc / c.file);
    ASSERT_EQ(outcome.refusal, "");
    EXPECT_EQ(outcome.page.lines.size(), c.lines);
    EXPECT_EQ(outcome.page.width, c.width);
    EXPECT_EQ(outcome.page.height, c.height);
    // A width above 0 shows that a usable box was found for the line, without fixing the numbers
    // for each of them.
    for (const ImportedLine& line : outcome.page.lines) EXPECT_GT(line.box.width, 0);
  }
}
