#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "cutter_commands.h"
#include "cutter_failure.h"
#include "text_files.h"

namespace {

constexpr size_t kLinesPerFile = 100;
constexpr const char* kFolder = "html";

// readLines splits the file's bytes at LF; a CR before the LF belongs to the line end. A last
// line without line end counts when it is not empty.
std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) failCutter("error openning file " + path);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) failCutter("error reading file " + path);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r' && end < bytes.size()) --end;
    lines.push_back(bytes.substr(start, end - start));
    start = next;
  }
  return lines;
}

// partText is lines [from, to), each followed by CR LF.
std::string partText(const std::vector<std::string>& lines, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) {
    text += lines[i];
    text += "\r\n";
  }
  return text;
}

}  // namespace

// The part names keep any folder part of the input path, so a path with folders needs those
// folders under "html" already; a part that cannot be created stops the command. A file of
// fewer than 100 lines gives one part "_0" with all its lines (an empty file an empty part).
void runSplitHtml(const CutterArguments& call) {
  const std::string& path = call.args[2];
  const std::vector<std::string> lines = readLines(path);

  std::error_code error;
  std::filesystem::create_directory(kFolder, error);
  if (error || !std::filesystem::is_directory(kFolder, error)) {
    failCutter(std::string("error creating folder ") + kFolder);
  }

  // The name drops the last five characters of the path, the ".html" of the usual input.
  const std::string stem = path.size() > 5 ? path.substr(0, path.size() - 5) : std::string();
  const size_t parts = std::max<size_t>(lines.size() / kLinesPerFile, 1);
  for (size_t k = 0; k < parts; ++k) {
    const std::string name = std::string(kFolder) + "/" + stem + "_" + std::to_string(k) + ".html";
    const size_t from = k * kLinesPerFile;
    // The last part also takes the lines that do not fill a part of their own.
    const size_t to = k + 1 == parts ? lines.size() : from + kLinesPerFile;
    writeTextFile(name, partText(lines, from, to));
  }
}
