/*
 * Writes page files as text, runs a zoneforge mode on them in a temporary folder and checks what
 * comes out. runZoneCases puts all its cases into one page, passes it to runPageMode and compares
 * the result with finishedPage. Input and expectation share the pageFile template, so they differ
 * only in the zone lines and the line ends after the last line.
 */
#include "page_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zftest {

std::string utf8(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two bytes carry 5 and 6 bits: U+0627 becomes D8 A7.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string pageFile(int width, int height, const std::vector<std::string>& zones) {
  std::string text = kBom + "<YVEN version=\"1.0\">\r\n<DL_DOCUMENT src=\"p\" NrOfPages=\"1\">\r\n"
                            "<DL_PAGE yven_type=\"DL_PAGE\" width=\"" + std::to_string(width) +
                     "\" height=\"" + std::to_string(height) + "\">\r\n";
  for (const std::string& zone : zones) text += zone + "\r\n";
  return text + "</DL_PAGE>\r\n</YVEN>";
}

std::string finishedPage(int width, int height, const std::vector<std::string>& zones) {
  return pageFile(width, height, zones) + "\r\n\r\n";
}

ModeRun runPageMode(const std::string& mode, const QORImage& image, const std::string& imageName,
                    const std::string& page, const std::vector<std::string>& extra) {
  // The folder vanishes on return, so everything a test needs is copied into `run` first.
  TempDir dir;
  EXPECT_TRUE(image.qorSaveImage(dir.file(imageName).string()));
  writeFile(dir.file("in.xml"), page);
  std::vector<std::string> args = {mode, imageName, "in.xml", "out.xml"};
  args.insert(args.end(), extra.begin(), extra.end());
  ModeRun run;
  run.result = runProgram(zoneforgeExe(), args, dir.path());
  // Kept apart from the content because readFile returns an empty string both for a missing file
  // and for an empty one.
  run.outputExists = std::filesystem::exists(dir.file("out.xml"));
  run.output = readFile(dir.file("out.xml"));
  return run;
}

ModeRun runZoneCases(const std::string& mode, const QORImage& image, const std::string& imageName,
                     int width, int height, const std::vector<ZoneCase>& cases) {
  std::vector<std::string> in;
  std::vector<std::string> out;
  for (const ZoneCase& c : cases) {
    in.push_back(c.in);
    out.push_back(c.out);
  }
  ModeRun run = runPageMode(mode, image, imageName, pageFile(width, height, in));
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.why);
    // The surrounding line ends force a match of the whole line, and the trace names the case that
    // failed. This search ignores order and extra lines, which the full comparison after the loop
    // catches.
    EXPECT_NE(run.output.find("\r\n" + c.out + "\r\n"), std::string::npos) << run.output;
  }
  EXPECT_EQ(run.output, finishedPage(width, height, out));
  return run;
}

}  // namespace zftest
