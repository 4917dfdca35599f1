#pragma once
// The ink of a page as connected components, and the sizes every -lines parameter is derived
// from.

#include <cstddef>
#include <cstdint>
#include <vector>

class QORImage;

// InkRun is columns start .. end - 1 of page row `row`.
struct InkRun {
  int32_t row;
  int32_t start;
  int32_t end;
};

// InkComponent is one 8-connected component: its inclusive box, its runs
// (PageInk::runs[firstRun .. firstRun + runCount - 1]) and its ink pixel count.
struct InkComponent {
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t left = 0;
  int32_t right = 0;
  int32_t firstRun = 0;
  int32_t runCount = 0;
  int64_t ink = 0;
};

// PageInk is the ink of one page: its size, every kept component and their runs, and the sizes
// estimated from them.
struct PageInk {
  int width = 0;
  int height = 0;
  std::vector<InkRun> runs;
  std::vector<InkComponent> components;
  int strokeWidth = 1;  // median length of the vertical ink runs of the components
  int charSize = 1;     // median of max(width, height) of the components that are not specks
};

// collectPageInk labels a 1-, 8- or 24-bit page binarized at 128 and estimates its sizes.
//   1. The stroke width is the median length of the vertical runs, sampled on every
//      column; a page without ink gives 1.
//   2. A speck is a component of fewer than strokeWidth^2 pixels; charSize is the median
//      of max(width, height) of the other components, at least 3 * strokeWidth.
//   3. Components wider and taller than 12 * charSize (frames, pictures) are dropped.
PageInk collectPageInk(const QORImage& page);

// forEachInkPixel calls visit(x, y) for every ink pixel of component `index` of `ink`.
template <typename Visit>
void forEachInkPixel(const PageInk& ink, int index, Visit&& visit) {
  const InkComponent& c = ink.components[static_cast<size_t>(index)];
  for (int32_t i = c.firstRun; i < c.firstRun + c.runCount; ++i) {
    const InkRun& run = ink.runs[static_cast<size_t>(i)];
    for (int32_t x = run.start; x < run.end; ++x) visit(x, run.row);
  }
}

// forEachGridPixel calls visit(x, y) for the ink pixels of component `index` of `ink` whose x
// and y are both multiples of `step`, in the order of forEachInkPixel, reading only the runs of
// those rows.
template <typename Visit>
void forEachGridPixel(const PageInk& ink, int index, int step, Visit&& visit) {
  const InkComponent& c = ink.components[static_cast<size_t>(index)];
  for (int32_t i = c.firstRun; i < c.firstRun + c.runCount; ++i) {
    const InkRun& run = ink.runs[static_cast<size_t>(i)];
    if (run.row % step != 0) continue;
    for (int32_t x = (run.start + step - 1) / step * step; x < run.end; x += step) {
      visit(x, run.row);
    }
  }
}

// forEachCorner calls visit(x, y) for the four outer corners of component `c`'s box (the box
// spans x from left to right + 1 and y from top to bottom + 1): the extremes of any linear
// function over the component's pixels lie on them.
template <typename Visit>
void forEachCorner(const InkComponent& c, Visit&& visit) {
  for (const double x : {static_cast<double>(c.left), c.right + 1.0}) {
    for (const double y : {static_cast<double>(c.top), c.bottom + 1.0}) visit(x, y);
  }
}
