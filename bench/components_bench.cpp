// Benchmarks of the connected components and the binarizers on the 2480 x 3508 gray page:
// labelling the page binarized at 128 (the 1-bit copy and the run extraction included), the
// Niblack binarizer, and the cluster binarization of -bin. The page comes from the folder named
// by $ZF_BENCH_PAGES (see run_components_bench.sh, which makes it and times the other tools);
// without it every benchmark is skipped with a message.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "QORGlobalBinarization.h"
#include "QORImage.h"
#include "QORLWConnectedComponents.h"
#include "QORNiblackBinarization.h"
#include "pagetools/binarize_cluster.h"

namespace {

// loadGrayOrSkip loads page-gray.tif; false (with the benchmark marked skipped) without it.
bool loadGrayOrSkip(benchmark::State& state, QORImage& page) {
  const char* folder = std::getenv("ZF_BENCH_PAGES");
  const std::string path =
      folder && *folder ? (std::filesystem::path(folder) / "page-gray.tif").string() : "";
  if (path.empty() || !page.qorLoadImage(path) || page.head.bitsPerPixel != 8) {
    state.SkipWithError("no gray page: set ZF_BENCH_PAGES to the folder made by make_pages.py");
    return false;
  }
  return true;
}

// BM_Components labels the page binarized at 128. Argument 1 marks the page as binary, as the
// binarizers leave it; argument 0 makes the labelling check every byte first.
void BM_Components(benchmark::State& state) {
  QORImage page;
  if (!loadGrayOrSkip(state, page)) return;
  QORGlobalBinarization global(128);
  QORImage binary = global.qorBinarizeImage(page);
  binary.head.binaryState =
      state.range(0) == 1 ? QORBinaryState::Binary : QORBinaryState::Unknown;
  size_t count = 0;
  for (auto _ : state) {
    QORLWConnectedComponents components;
    benchmark::DoNotOptimize(components.qorComputeComponents(binary));
    count = components.components.size();
  }
  state.counters["components"] = static_cast<double>(count);
  state.SetLabel(state.range(0) == 1 ? "marked binary" : "binary check included");
}

// BM_Niblack binarizes the gray page with the -niblack parameters.
void BM_Niblack(benchmark::State& state) {
  QORImage page;
  if (!loadGrayOrSkip(state, page)) return;
  QORNiblackBinarization niblack(15, 15, -0.2, 5, 50);
  for (auto _ : state) {
    const QORImage binary = niblack.qorBinarizeImage(page);
    benchmark::DoNotOptimize(binary.qorGetImageData());
  }
}

// BM_ClusterBinarize is the binarization step of -bin without a fixed threshold (in place).
void BM_ClusterBinarize(benchmark::State& state) {
  QORImage page;
  if (!loadGrayOrSkip(state, page)) return;
  for (auto _ : state) {
    state.PauseTiming();
    QORImage work = page;
    state.ResumeTiming();
    clusterBinarizeInPlace(work, 3);
    benchmark::DoNotOptimize(work.qorGetImageData());
  }
}

BENCHMARK(BM_Components)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Niblack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClusterBinarize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
