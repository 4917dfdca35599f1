// Benchmarks of the image library on whole pages (2480 x 3508): decoding each page format,
// the library's own steps on a decoded page (to 24 bits, back to gray, global threshold) and
// the whole load-convert-binarize pipeline. The pages come from the folder named by
// $ZF_BENCH_PAGES (see run_image_bench.sh, which makes them); without it every benchmark is
// skipped with a message.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "QORGlobalBinarization.h"
#include "QORImage.h"
#include "QORImageConverter.h"
#include "QORTIFFImage.h"

namespace {

// kPages are the page files benchmarked, by argument index.
const char* const kPages[] = {"page-bw-g4.tif", "page-gray.tif", "page-color.jpg"};

std::string pagePath(int64_t index) {
  const char* folder = std::getenv("ZF_BENCH_PAGES");
  if (!folder || !*folder) return "";
  const std::filesystem::path path = std::filesystem::path(folder) / kPages[index];
  return std::filesystem::exists(path) ? path.string() : "";
}

// loadOrSkip loads the page of the benchmark's argument; false (with the benchmark marked
// skipped) when the page is missing or unreadable.
bool loadOrSkip(benchmark::State& state, QORImage& page) {
  const std::string path = pagePath(state.range(0));
  if (path.empty()) {
    state.SkipWithError("no page: set ZF_BENCH_PAGES to the folder made by make_pages.py");
    return false;
  }
  if (!page.qorLoadImage(path)) {
    state.SkipWithError(("cannot load " + path).c_str());
    return false;
  }
  return true;
}

void setLabel(benchmark::State& state) { state.SetLabel(kPages[state.range(0)]); }

// BM_Load decodes the page file.
void BM_Load(benchmark::State& state) {
  QORImage page;
  if (!loadOrSkip(state, page)) return;
  const std::string path = pagePath(state.range(0));
  for (auto _ : state) {
    QORImage image;
    benchmark::DoNotOptimize(image.qorLoadImage(path));
  }
  setLabel(state);
}

// BM_ToColorAndGray converts a decoded page to 24 bits and back to gray.
void BM_ToColorAndGray(benchmark::State& state) {
  QORImage page;
  if (!loadOrSkip(state, page)) return;
  for (auto _ : state) {
    const QORImage color = QORImageConverter::qorConvertImage(page, QORImageKind::Colour);
    const QORImage gray = QORImageConverter::qorConvertImage(color, QORImageKind::Gray);
    benchmark::DoNotOptimize(gray.qorGetImageData());
  }
  setLabel(state);
}

// BM_Binarize thresholds the gray form of a decoded page at 128.
void BM_Binarize(benchmark::State& state) {
  QORImage page;
  if (!loadOrSkip(state, page)) return;
  const QORImage gray =
      page.head.bitsPerPixel == 8 ? page : QORImageConverter::qorConvertImage(page, QORImageKind::Gray);
  QORGlobalBinarization binarizer(128);
  for (auto _ : state) {
    const QORImage binary = binarizer.qorBinarizeImage(gray);
    benchmark::DoNotOptimize(binary.qorGetImageData());
  }
  setLabel(state);
}

// BM_Pipeline loads the page, converts it to 24 bits and back to gray, and binarizes it.
void BM_Pipeline(benchmark::State& state) {
  QORImage page;
  if (!loadOrSkip(state, page)) return;
  const std::string path = pagePath(state.range(0));
  QORGlobalBinarization binarizer(128);
  for (auto _ : state) {
    QORImage image;
    image.qorLoadImage(path);
    const QORImage color = QORImageConverter::qorConvertImage(image, QORImageKind::Colour);
    const QORImage gray = QORImageConverter::qorConvertImage(color, QORImageKind::Gray);
    const QORImage binary = binarizer.qorBinarizeImage(gray);
    benchmark::DoNotOptimize(binary.qorGetImageData());
  }
  setLabel(state);
}

// BM_SaveTiff writes the decoded page as TIFF (Group 4 for the 1-bit page, PackBits otherwise).
void BM_SaveTiff(benchmark::State& state) {
  QORImage page;
  if (!loadOrSkip(state, page)) return;
  const std::string out = (std::filesystem::temp_directory_path() / "zf-bench-save.tif").string();
  for (auto _ : state) benchmark::DoNotOptimize(qorSaveTIFFFile(out, page));
  std::filesystem::remove(out);
  setLabel(state);
}

BENCHMARK(BM_Load)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToColorAndGray)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Binarize)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pipeline)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTiff)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
