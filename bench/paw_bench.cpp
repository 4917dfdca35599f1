// Benchmarks of the -paw mode on a whole page (2480 x 3508, Group 4, 25 text-line zones): the
// whole zoneforge process beside libtiff's bare decode of the same file (tiffinfo -D), and the
// in-process steps (page to 24 bits, the full pass). The pages come from the folder named by
// $ZF_BENCH_PAGES (run_paw_bench.sh makes them); without it every benchmark is skipped.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "QORImage.h"
#include "pagefile/path_text.h"
#include "segmentation/paw.h"
#include "segmentation/zone_pass.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// pagesFolder is $ZF_BENCH_PAGES when it holds the Group 4 page and its page file, else empty.
fs::path pagesFolder() {
  const char* folder = std::getenv("ZF_BENCH_PAGES");
  if (!folder || !*folder) return {};
  const fs::path path(folder);
  if (!fs::exists(path / "page-bw-g4.tif") || !fs::exists(path / "page.xml")) return {};
  return path;
}

bool pagesOrSkip(benchmark::State& state, fs::path& folder) {
  folder = pagesFolder();
  if (folder.empty()) {
    state.SkipWithError("no pages: set ZF_BENCH_PAGES to the folder made by make_pages.py");
    return false;
  }
  return true;
}

// runProcess starts `argv` in `cwd` with standard output and error sent to /dev/null and waits.
int runProcess(const std::vector<std::string>& argv, const fs::path& cwd) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const fs::path previous = fs::current_path();
  fs::current_path(cwd);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  fs::current_path(previous);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// BM_PawProcess runs `zoneforge -paw page-bw-g4.tif page.xml out.xml` as a whole process.
void BM_PawProcess(benchmark::State& state) {
  fs::path pages;
  if (!pagesOrSkip(state, pages)) return;
  const fs::path work = fs::temp_directory_path() / "zf-paw-bench";
  fs::create_directories(work);
  const std::vector<std::string> argv = {ZONEFORGE_EXE, "-paw", (pages / "page-bw-g4.tif").string(),
                                         (pages / "page.xml").string(), "out.xml"};
  for (auto _ : state) {
    if (runProcess(argv, work) != 0) {
      state.SkipWithError("zoneforge -paw failed");
      break;
    }
  }
  fs::remove_all(work);
}

// BM_TiffinfoDecodeProcess runs `tiffinfo -D page-bw-g4.tif`: libtiff's bare decode.
void BM_TiffinfoDecodeProcess(benchmark::State& state) {
  fs::path pages;
  if (!pagesOrSkip(state, pages)) return;
  const std::vector<std::string> argv = {"tiffinfo", "-D", (pages / "page-bw-g4.tif").string()};
  for (auto _ : state) {
    if (runProcess(argv, pages) != 0) {
      state.SkipWithError("tiffinfo -D failed (libtiff-tools installed?)");
      break;
    }
  }
}

// BM_LoadPageAsColor decodes the Group 4 page and brings it to 24 bits.
void BM_LoadPageAsColor(benchmark::State& state) {
  fs::path pages;
  if (!pagesOrSkip(state, pages)) return;
  const std::u16string path = decodeArgument((pages / "page-bw-g4.tif").string());
  for (auto _ : state) {
    QORImage page = loadPageAsColor(path);
    benchmark::DoNotOptimize(page.qorGetImageData());
  }
}

// BM_RunPaw is the whole -paw pass in-process, without process start and output finishing.
void BM_RunPaw(benchmark::State& state) {
  fs::path pages;
  if (!pagesOrSkip(state, pages)) return;
  const fs::path out = fs::temp_directory_path() / "zf-paw-bench-out.xml";
  const std::u16string image = decodeArgument((pages / "page-bw-g4.tif").string());
  const std::u16string in = decodeArgument((pages / "page.xml").string());
  for (auto _ : state) {
    Notices notices;
    runPaw(image, in, decodeArgument(out.string()), notices);
  }
  fs::remove(out);
}

BENCHMARK(BM_PawProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiffinfoDecodeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadPageAsColor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunPaw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
