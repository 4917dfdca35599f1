/*
 * Runs a program in a child process and gathers its exit status, output and peak memory. Standard
 * output and error go to files in a TempDir rather than pipes, so the parent can simply wait and
 * read them afterwards, however much is written. The same TempDir and file helpers serve tests
 * directly.
 */
#include "cli_harness.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zftest {

namespace {
// Separates folders within one process, as the process id in the name does between processes.
std::atomic<int> tempCounter{0};
}

TempDir::TempDir() {
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("zftest-" + std::to_string(getpid()) + "-" +
                             std::to_string(tempCounter++));
    std::error_code ec;
    // An existing folder makes this return false with no error set, so the loop tries the next
    // number; a real error throws below.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
    if (ec) throw std::runtime_error("cannot create temporary folder: " + ec.message());
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload does not throw on a failed removal, which matters in a destructor.
  std::filesystem::remove_all(path_, ec);
}

RunResult runProgram(const std::string& exe, const std::vector<std::string>& args,
                     const std::filesystem::path& cwd) {
  TempDir capture;
  const auto outPath = capture.file("stdout");
  const auto errPath = capture.file("stderr");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and stream buffers inherited from the parent. Status 126 means
    // the setup failed, and 127 below that the program could not be started.
    if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // execv does not search PATH, and the folder has already changed, so a relative `exe` is
    // resolved from `cwd`.
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int wstatus = 0;
  rusage usage{};
  while (wait4(pid, &wstatus, 0, &usage) < 0) {
  }
  RunResult result;
  result.peakKiB = usage.ru_maxrss;
  // A program killed by signal 9 is reported as 137.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

std::string zoneforgeExe() {
#ifdef ZONEFORGE_EXE
  return ZONEFORGE_EXE;
#else
  const char* e = std::getenv("ZONEFORGE_EXE");
  return e ? e : "zoneforge";
#endif
}

std::string zonecutExe() {
#ifdef ZONECUT_EXE
  return ZONECUT_EXE;
#else
  const char* e = std::getenv("ZONECUT_EXE");
  return e ? e : "zonecut";
#endif
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace zftest
