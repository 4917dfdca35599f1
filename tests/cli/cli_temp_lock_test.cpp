// Runs of the modes that write "temp.xml" sharing one working folder: each waits for the others
// and finishes its own output.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "QORImage.h"
#include "cli_harness.h"

namespace {

using zftest::kBom;
using zftest::readFile;
using zftest::runProgram;
using zftest::RunResult;
using zftest::TempDir;
using zftest::writeFile;
using zftest::zoneforgeExe;

constexpr int kWidth = 1600;
constexpr int kLines = 24;
constexpr int kLineHeight = 40;

// variantPage is a white page of kLines text lines whose ink blobs and gaps depend on `variant`,
// so that every variant gets its own cuts.
QORImage variantPage(int variant) {
  QORImage page(kWidth, kLines * kLineHeight, 8, true);
  for (int line = 0; line < kLines; ++line) {
    const int top = line * kLineHeight + 10;
    int x = 10 + variant * 3;
    for (int blob = 0; x + 30 < kWidth; ++blob) {
      const int ink = 8 + (blob * 7 + variant * 5 + line) % 13;
      for (int y = top; y < top + 20; ++y) {
        for (int dx = 0; dx < ink; ++dx) page.qorSetPixel(x + dx, y, 0);
      }
      x += ink + 4 + (blob * 3 + variant + line * 2) % 11;
    }
  }
  return page;
}

// variantPageFile holds one text-line zone per line, each with a few Arabic words.
std::string variantPageFile(int variant) {
  const std::string beh = "\xD8\xA8";   // U+0628
  const std::string alef = "\xD8\xA7";  // U+0627
  std::string text = kBom + "<YVEN version=\"1.0\">\r\n<DL_DOCUMENT src=\"p\" NrOfPages=\"1\">\r\n"
                            "<DL_PAGE yven_type=\"DL_PAGE\" width=\"" + std::to_string(kWidth) +
                     "\" height=\"" + std::to_string(kLines * kLineHeight) + "\">\r\n";
  for (int line = 0; line < kLines; ++line) {
    std::string contents;
    for (int word = 0; word < 4 + (line + variant) % 5; ++word) {
      if (word > 0) contents += ' ';
      for (int letter = 0; letter <= (word + variant) % 4; ++letter) contents += beh + alef;
    }
    text += "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"" + std::to_string(line) + "\" col=\"5\" row=\"" +
            std::to_string(line * kLineHeight + 5) + "\" width=\"" + std::to_string(kWidth - 10) +
            "\" height=\"30\" contents=\"" + contents + "\" > </DL_ZONE>\r\n";
  }
  return text + "</DL_PAGE>\r\n</YVEN>";
}

TEST(SharedWorkingFolder, ConcurrentRunsEachFinishTheirOwnOutput) {
  constexpr int kRuns = 8;
  for (const char* mode : {"-paw", "-segword"}) {
    SCOPED_TRACE(mode);
    // Each variant alone, in a folder of its own, gives the expected output.
    std::vector<std::string> expected(kRuns);
    for (int i = 0; i < kRuns; ++i) {
      TempDir alone;
      ASSERT_TRUE(variantPage(i).qorSaveImage(alone.file("page.bmp").string()));
      writeFile(alone.file("in.xml"), variantPageFile(i));
      const RunResult r = runProgram(zoneforgeExe(), {mode, "page.bmp", "in.xml", "out.xml"}, alone.path());
      ASSERT_EQ(r.status, 0) << r.err;
      expected[i] = readFile(alone.file("out.xml"));
      ASSERT_NE(expected[i], "");
    }
    for (int i = 1; i < kRuns; ++i) ASSERT_NE(expected[i], expected[0]) << "variants must differ";

    TempDir shared;
    for (int i = 0; i < kRuns; ++i) {
      const std::string n = std::to_string(i);
      ASSERT_TRUE(variantPage(i).qorSaveImage(shared.file("page" + n + ".bmp").string()));
      writeFile(shared.file("in" + n + ".xml"), variantPageFile(i));
    }
    std::vector<RunResult> results(kRuns);
    std::vector<std::thread> runs;
    for (int i = 0; i < kRuns; ++i) {
      runs.emplace_back([&, i] {
        const std::string n = std::to_string(i);
        results[i] = runProgram(zoneforgeExe(), {mode, "page" + n + ".bmp", "in" + n + ".xml", "out" + n + ".xml"},
                                shared.path());
      });
    }
    for (std::thread& t : runs) t.join();
    for (int i = 0; i < kRuns; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(results[i].status, 0) << results[i].err;
      EXPECT_EQ(readFile(shared.file("out" + std::to_string(i) + ".xml")), expected[i]);
    }
  }
}

}  // namespace
