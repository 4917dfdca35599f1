/*
 * Checks the loading of page images from disk, both brought to 24 bits and at their own depth, and
 * the error for an image that cannot be read. Pictures are drawn as rows of '#' and '.', saved,
 * loaded again and turned back into rows for comparison.
 */
#include "pagefile/page_image.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "QORImage.h"
#include "cli_harness.h"
#include "image_fixtures.h"
#include "wide_path.h"

namespace {

using zftest::TempDir;
using zftest::writeFile;

TEST(LoadPageAsColor, BringsEveryDepthTo24BitsOrKeepsIt) {
  TempDir dir;
  // The same picture at each depth, so one expected value serves all cases.
  const std::vector<std::string> rows = {"#..#", ".##."};
  // Each depth saved in a format that holds it.
  const struct {
    const char* name;
    QORImage image;
  } kCases[] = {
      {"bits.tif", bitImageFromRows({"#..#", ".##."})},
      {"gray.bmp", imageFromRows({"#..#", ".##."})},
      {"color.ppm", colorImageFromRows({"#..#", ".##."})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.image.qorSaveImage(dir.file(c.name).string()));
    const QORImage page = loadPageAsColor(widePath(dir.file(c.name)));
    EXPECT_EQ(page.head.bitsPerPixel, 24);
    EXPECT_EQ(rowsOf(page), rows);
    const QORImage asIs = loadRequiredPageAsIs(widePath(dir.file(c.name)));
    EXPECT_EQ(asIs.head.bitsPerPixel, c.image.head.bitsPerPixel);
    EXPECT_EQ(rowsOf(asIs), rows);
  }
}

TEST(LoadRequiredPage, NamesTheImageItCannotRead) {
  TempDir dir;
  writeFile(dir.file("junk.bmp"), "not an image");
  // Only junk.bmp exists; the other two names are never written.
  const struct {
    std::string name;
  } kCases[] = {{"junk.bmp"}, {"missing.tif"}, {"page.xyz"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name).string();
    // Both loaders have the same signature, so the list can hold them as function pointers.
    for (auto load : {loadRequiredPage, loadRequiredPageAsIs}) {
      try {
        load(widePath(path));
        FAIL() << "no error";
      } catch (const std::runtime_error& e) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check; what follows the path is left open.
        EXPECT_EQ(std::string(e.what()).rfind("cannot read page image: " + path, 0), 0u)
            << e.what();
      }
    }
  }
}

}  // namespace
