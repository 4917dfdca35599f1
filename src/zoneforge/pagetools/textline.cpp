#include "pagetools/textline.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "QORImage.h"
#include "QORLWConnectedComponents.h"
#include "pagefile/attributes.h"
#include "pagefile/generated_page.h"
#include "pagefile/page_image.h"
#include "pagefile/path_text.h"
#include "pagefile/text_file.h"
#include "pagefile/two_means.h"
#include "pagefile/zone_line_writer.h"

namespace {

constexpr int kMaxComponentSize = 70;  // components this wide or tall are not letters
constexpr int kPageMargin = 80;        // components reaching this close to an edge are dropped
constexpr int kHalfWindow = 10;        // rows on each side of the 21-row average
constexpr int kMinLineSize = 10;       // narrower or lower line rectangles are dropped
constexpr uint8_t kInkBelow = 128;

// bandRows returns the band list: alternately the first row of a band and the row that ends it.
std::vector<int> bandRows(const std::vector<int>& rowProfile) {
  const int height = static_cast<int>(rowProfile.size());
  const int low = lowClusterMean(rowProfile);
  // Prefix sums make each 21-row average one subtraction.
  std::vector<long long> prefix(height + 1, 0);
  for (int y = 0; y < height; ++y) prefix[y + 1] = prefix[y] + rowProfile[y];
  std::vector<int> bands;
  for (int i = 0; i < height; ++i) {
    const int first = std::max(0, i - kHalfWindow);
    const int last = std::min(height - 1, i + kHalfWindow);
    const int average = static_cast<int>((prefix[last + 1] - prefix[first]) / (last - first + 1));
    if (average > low && bands.size() % 2 == 0) bands.push_back(i);
    // A band also ends where the average reaches 0: with L = 0 no average is ever below L.
    if ((average < low || average == 0) && bands.size() % 2 == 1) bands.push_back(i);
  }
  return bands;
}

// TextInk holds the ink runs of the components that may belong to text lines, row by row: the
// runs of row y are runs[rowFirst[y]] .. runs[rowFirst[y + 1] - 1].
struct TextInk {
  std::vector<int32_t> rowFirst;
  std::vector<QORRunSpan> runs;
};

// collectTextInk labels the page binarized at 128 and keeps the runs of the components narrower
// and lower than 70 pixels that stay 80 pixels away from every page edge.
TextInk collectTextInk(const QORImage& page) {
  const int width = page.head.width;
  const int height = page.head.height;
  std::vector<QORRunSpan> kept;
  qorVisitPageComponents(page, kInkBelow, [&](const QORComponentBox& box,
                                               const QORRunSpan* runs) {
    const bool letterSized = box.right - box.left + 1 < kMaxComponentSize &&
                             box.bottom - box.top + 1 < kMaxComponentSize;
    const bool inside = box.left >= kPageMargin && box.right <= width - kPageMargin &&
                        box.top >= kPageMargin && box.bottom <= height - kPageMargin;
    if (letterSized && inside) kept.insert(kept.end(), runs, runs + box.runCount);
  });

  // A counting sort by row.
  TextInk ink;
  ink.rowFirst.assign(static_cast<size_t>(height) + 1, 0);
  for (const QORRunSpan& run : kept) ++ink.rowFirst[static_cast<size_t>(run.row) + 1];
  for (int y = 0; y < height; ++y) ink.rowFirst[y + 1] += ink.rowFirst[y];
  std::vector<int32_t> next(ink.rowFirst.begin(), ink.rowFirst.end() - 1);
  ink.runs.resize(kept.size());
  for (const QORRunSpan& run : kept) ink.runs[static_cast<size_t>(next[run.row]++)] = run;
  return ink;
}

// inkInRows counts the ink of rows first .. last - 1 between columns left and right inclusive.
int inkInRows(const TextInk& ink, int first, int last, int left, int right) {
  int count = 0;
  for (int32_t i = ink.rowFirst[first]; i < ink.rowFirst[last]; ++i) {
    const QORRunSpan& run = ink.runs[static_cast<size_t>(i)];
    count += std::max(0, std::min(run.end, right + 1) - std::max(run.start, left));
  }
  return count;
}

}  // namespace

QORImage prepareLineImage(const QORImage& page) {
  const TextInk ink = collectTextInk(page);
  QORImage lineImage(page.head.width, page.head.height, 8, true);
  for (const QORRunSpan& run : ink.runs) {
    std::memset(lineImage.data.get() + static_cast<size_t>(run.row) * page.head.width + run.start,
                0, static_cast<size_t>(run.end - run.start));
  }
  return lineImage;
}

std::vector<QORRectShape> findTextLines(const QORImage& page, int maxLines) {
  const int width = page.head.width;
  const int height = page.head.height;
  const TextInk ink = collectTextInk(page);

  std::vector<int> rowProfile(height, 0);
  for (int y = 0; y < height; ++y) rowProfile[y] = inkInRows(ink, y, y + 1, 0, width - 1);

  const std::vector<int> bands = bandRows(rowProfile);
  std::vector<LineCandidate> candidates;
  // The column profile of a band is summed from +1 at each run's start and -1 at its end.
  std::vector<int> columnProfile(width);
  std::vector<int> steps(static_cast<size_t>(width) + 1);
  for (size_t k = 0; k + 1 < bands.size(); k += 2) {
    const int top = bands[k];
    const int bottom = bands[k + 1];
    std::fill(steps.begin(), steps.end(), 0);
    for (int32_t i = ink.rowFirst[top]; i < ink.rowFirst[bottom]; ++i) {
      ++steps[ink.runs[static_cast<size_t>(i)].start];
      --steps[ink.runs[static_cast<size_t>(i)].end];
    }
    int running = 0;
    for (int x = 0; x < width; ++x) columnProfile[x] = running += steps[x];
    const int threshold = clusterThreshold(columnProfile, 3);
    int left = 0;
    while (left < width && columnProfile[left] <= threshold) ++left;
    int right = width - 1;
    while (right >= 1 && columnProfile[right] <= threshold) --right;
    if (right < 1) continue;

    LineCandidate candidate;
    candidate.rect = QORRectShape(left, top, right - left, bottom - top);
    candidate.inkCount = inkInRows(ink, top, std::min(bottom + 1, height), left, right);
    candidates.push_back(candidate);
  }

  std::erase_if(candidates, [](const LineCandidate& c) {
    return c.rect.width < kMinLineSize || c.rect.height < kMinLineSize;
  });
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const LineCandidate& a, const LineCandidate& b) {
                     return a.inkCount > b.inkCount;
                   });

  if (maxLines > 0 && maxLines < static_cast<int>(candidates.size())) {
    candidates.resize(maxLines);
  } else if (maxLines == 0 && !candidates.empty()) {
    std::vector<int> counts;
    for (const auto& c : candidates) counts.push_back(c.inkCount);
    const int threshold = clusterThreshold(counts, 3);
    auto firstBelow = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const LineCandidate& c) { return c.inkCount < threshold; });
    candidates.erase(firstBelow, candidates.end());
  }

  std::vector<QORRectShape> lines;
  for (const auto& c : candidates) lines.push_back(c.rect);
  return lines;
}

void runTextline(const std::u16string& imagePath, const std::u16string& outputPath, int maxLines,
                 const std::u16string& xmlns) {
  const QORImage page = loadRequiredPageAsIs(imagePath);
  const std::vector<QORRectShape> lines = findTextLines(page, maxLines);

  TextFileWriter out(outputPath, kEncodingUtf8);
  if (!out.isOpen()) throw std::runtime_error("cannot create page file: " + pathBytes(outputPath));
  writeGeneratedPageHeader(out, xmlns, imagePath, page.head.width, page.head.height);
  for (const QORRectShape& r : lines) {
    out.writeText(composeTextLineZone({r.x, r.y, r.width, r.height}));
  }
  writeGeneratedPageTrailer(out);
  out.close();
}
