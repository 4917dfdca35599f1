#pragma once
// Helpers for end-to-end tests: run a built program in a working folder and capture what it did.

#include <filesystem>
#include <string>
#include <vector>

namespace zftest {

// RunResult is what one run of a program left behind. `status` is the exit status as the shell
// sees it (0..255, so a program returning -1 gives 255); a signal gives 128 + its number.
struct RunResult {
  int status = 0;
  std::string out;  // standard output, bytes as written
  std::string err;  // standard error, bytes as written
  long peakKiB = 0;  // the most resident memory the program held, in KiB (its ru_maxrss)
};

// TempDir makes a fresh empty folder under the system temporary folder and removes it with
// everything in it when it goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // file returns path() / name.
  std::filesystem::path file(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// runProgram runs `exe` with `args` (position 1 onward) in the working folder `cwd`, with no
// standard input, and waits for it.
RunResult runProgram(const std::string& exe, const std::vector<std::string>& args,
                     const std::filesystem::path& cwd);

// zoneforgeExe and zonecutExe name the built programs under test.
std::string zoneforgeExe();
std::string zonecutExe();

// readFile returns the bytes of a file, or the empty string when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// writeFile replaces the file with exactly these bytes.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// kBom is the UTF-8 byte-order mark every text file of the system starts with.
inline const std::string kBom = "\xEF\xBB\xBF";

}  // namespace zftest
