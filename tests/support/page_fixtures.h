#pragma once
// Page files written as literal text, and runs of the page-image modes on them, for the
// end-to-end tests.

#include <string>
#include <string_view>
#include <vector>

#include "QORImage.h"
#include "cli_harness.h"

namespace zftest {

// kZoneOpen and kZoneClose are the start and end of every zone line the modes compose.
inline const std::string kZoneOpen =
    "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" segmentation=\"word\" ";
inline const std::string kZoneClose = "> </DL_ZONE>";

// utf8 encodes text of the basic plane, as the page files hold it.
std::string utf8(std::u16string_view text);

// pageFile is a page file of the given page size around the given zone lines, with a byte-order
// mark and CR LF after every line but the last.
std::string pageFile(int width, int height, const std::vector<std::string>& zones);

// finishedPage is what a mode that writes "temp.xml" leaves for such an input: the input's last
// line gains a line end in the pass, and the finishing step writes one more empty line.
std::string finishedPage(int width, int height, const std::vector<std::string>& zones);

// ModeRun is what one run of a page-image mode left behind.
struct ModeRun {
  RunResult result;
  std::string output;          // bytes of out.xml, empty when absent
  bool outputExists = false;
};

// runPageMode saves `image` as `imageName` and `page` as "in.xml" in a fresh folder and runs
// zoneforge `mode` `imageName` in.xml out.xml, then any `extra` arguments, there.
ModeRun runPageMode(const std::string& mode, const QORImage& image, const std::string& imageName,
                    const std::string& page, const std::vector<std::string>& extra = {});

// ZoneCase is one line of a page file given to a mode, the line expected in its place and why.
struct ZoneCase {
  std::string in;
  std::string out;
  std::string why;
};

// runZoneCases runs `mode` (as runPageMode) on a page file of width x height holding the `in`
// lines of the cases in order, expects finishedPage of their `out` lines, reporting each line
// that is missing under its case's why, and returns the run for further checks.
ModeRun runZoneCases(const std::string& mode, const QORImage& image, const std::string& imageName,
                     int width, int height, const std::vector<ZoneCase>& cases);

}  // namespace zftest
