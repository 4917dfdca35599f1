/*
 * Gathers the ink of a page from the component visitor into one shared run list plus component
 * records that point into it by index. The stroke width is measured first, as the character size
 * depends on it, and that size in turn decides which components are too large to keep.
 */
#include "pagetools/lines/page_ink.h"

#include <algorithm>

#include "QORImage.h"
#include "QORLWConnectedComponents.h"

namespace {

constexpr int32_t kInkBelow = 128;
constexpr int kLargestCharSizes = 12;

// Reorders `values`. For an even count it gives the upper middle one: 3 for 1, 2, 3, 4.
int median(std::vector<int>& values) {
  if (values.empty()) return 0;
  auto middle = values.begin() + static_cast<long>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// verticalRunLengths gives the lengths of the vertical ink runs of the page, read column by
// column from the row-sorted horizontal runs.
std::vector<int> verticalRunLengths(const PageInk& ink) {
  std::vector<int> lengths;
  std::vector<int32_t> openSince(static_cast<size_t>(ink.width), -1);
  // Starts at -2 because -1 would make ink in row 0 look like the continuation of an open run.
  std::vector<int32_t> lastRow(static_cast<size_t>(ink.width), -2);
  // Sorts a copy, since the components find their runs by position in ink.runs.
  std::vector<InkRun> sorted = ink.runs;
  std::sort(sorted.begin(), sorted.end(),
            [](const InkRun& a, const InkRun& b) { return a.row < b.row; });
  for (const InkRun& run : sorted) {
    for (int32_t x = run.start; x < run.end; ++x) {
      if (lastRow[x] != run.row - 1) {
        // A gap in this column ends the run that was open; rows 4 to 6 give length 3.
        if (openSince[x] >= 0) lengths.push_back(lastRow[x] - openSince[x] + 1);
        openSince[x] = run.row;
      }
      lastRow[x] = run.row;
    }
  }
  for (int x = 0; x < ink.width; ++x) {
    if (openSince[x] >= 0) lengths.push_back(lastRow[x] - openSince[x] + 1);
  }
  return lengths;
}

}  // namespace

PageInk collectPageInk(const QORImage& page) {
  PageInk ink;
  ink.width = page.head.width;
  ink.height = page.head.height;
  qorVisitPageComponents(page, kInkBelow, [&](const QORComponentBox& box, const QORRunSpan* runs) {
    InkComponent c;
    c.top = box.top;
    c.bottom = box.bottom;
    c.left = box.left;
    c.right = box.right;
    c.firstRun = static_cast<int32_t>(ink.runs.size());
    c.runCount = box.runCount;
    for (int32_t i = 0; i < box.runCount; ++i) {
      ink.runs.push_back({runs[i].row, runs[i].start, runs[i].end});
      c.ink += runs[i].end - runs[i].start;
    }
    ink.components.push_back(c);
  });

  std::vector<int> lengths = verticalRunLengths(ink);
  ink.strokeWidth = std::max(1, median(lengths));
  std::vector<int> sizes;
  const int64_t speck = static_cast<int64_t>(ink.strokeWidth) * ink.strokeWidth;
  for (const InkComponent& c : ink.components) {
    if (c.ink >= speck) sizes.push_back(std::max(c.right - c.left + 1, c.bottom - c.top + 1));
  }
  // The floor also covers a page with nothing but specks, where the median is 0.
  ink.charSize = std::max(3 * ink.strokeWidth, median(sizes));
  const int largest = kLargestCharSizes * ink.charSize;
  // Both sides must be too large, so a long thin rule stays. The runs of dropped components remain
  // in ink.runs, which keeps the other firstRun values valid.
  std::erase_if(ink.components, [&](const InkComponent& c) {
    return c.right - c.left + 1 > largest && c.bottom - c.top + 1 > largest;
  });
  return ink;
}
