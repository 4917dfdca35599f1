#pragma once
// 8-connected components of binarized images, labelled over horizontal ink runs.

#include <cstdint>
#include <functional>
#include <vector>

class QORImage;

// QORDataruns is one horizontal run of ink: columns start .. end - 1 of image row `row`.
class QORDataruns {
 public:
  virtual ~QORDataruns() = default;

  int32_t row = 0;    // image row of the run (0 = top)
  int32_t start = 0;  // first ink column
  int32_t end = 0;    // column after the last ink column
};

// QORLWComponent is one 8-connected group of ink pixels: its inclusive bounding box and
// every ink run. The run list is ordered by the labelling: the most recently found run
// comes first, and the runs of a component absorbed by a merge follow the runs of the
// component that kept its label. Width = right - left + 1, height = bottom - top + 1.
class QORLWComponent {
 public:
  virtual ~QORLWComponent() = default;

  int32_t top = 0;     // first row holding ink
  int32_t bottom = 0;  // last row holding ink
  int32_t left = 0;    // smallest ink column
  int32_t right = 0;   // largest ink column (inclusive)
  std::vector<QORDataruns> runs;

  // qorGetImage returns a new 8-bit image of the component's width x height, all 255,
  // with 0 at every ink pixel of its runs (shifted by left and top).
  QORImage qorGetImage() const;
};

// QORRunSpan is one ink run handed to a QORComponentVisitor: columns start .. end - 1 of `row`.
struct QORRunSpan {
  int32_t row;
  int32_t start;
  int32_t end;
};

// QORComponentBox is the inclusive box of a component handed to a QORComponentVisitor and the
// number of runs in its run list.
struct QORComponentBox {
  int32_t top;
  int32_t bottom;
  int32_t left;
  int32_t right;
  int32_t runCount;
};

// QORComponentVisitor receives one component of a labelling: its box and its run list,
// box.runCount runs in list order, valid during the call only.
using QORComponentVisitor = std::function<void(const QORComponentBox&, const QORRunSpan*)>;

// qorVisitComponents labels `image` as QORLWConnectedComponents::qorComputeComponents does and
// hands each component to `visit` as the labelling completes it, in list order, without
// keeping it: on noisy pages with many specks this saves storing every run of the page. It
// returns false, visiting nothing, for an image qorComputeComponents refuses. Every row of
// the component handed over has been read by then, so the visitor may erase the component
// from the image (through a pointer of its own) as soon as it receives it.
bool qorVisitComponents(const QORImage& image, const QORComponentVisitor& visit);

// qorVisitBitComponents labels the black pixels (bit 0) of a 1-bit image and visits the
// components, in the same order and with the same run lists, that qorVisitComponents visits on
// its 0/255 widening (QORImageConverter::qorBit2Byte), without making that 8-bit copy. The pad
// bits after a row's last pixel are not read as pixels. It returns false, visiting nothing, for
// an image without buffer, of another depth or without pixels.
bool qorVisitBitComponents(const QORImage& image, const QORComponentVisitor& visit);

// qorVisitPageComponents visits the components of a 1-, 8- or 24-bit page binarized at
// `threshold`, as qorVisitComponents visits them on QORGlobalBinarization(threshold)'s 8-bit
// result, without making that result: an 8-bit page is cut into runs as it is, a 24-bit one
// after its weighting to gray (QORImageConverter::qorColor2Gray).
//   1. A 1-bit page is labelled as it is: its black pixels, whatever the threshold.
//   2. Ink is an 8-bit byte, or a 24-bit pixel's weighted gray, below the threshold;
//      threshold 0 gives no ink.
//   3. A threshold outside 0..255 raises 14 before anything else, as the binarization does.
//      A page without buffer or of another depth gives false, visiting nothing.
bool qorVisitPageComponents(const QORImage& page, int32_t threshold,
                            const QORComponentVisitor& visit);

// QORLWConnectedComponents labels the ink (bytes below 127) of an 8-bit binarized image into
// 8-connected components and keeps a selection of them that the filters narrow.
//
// Order of `components`: a component is appended when the labelling completes it, that is
// after the first row that gives it no run; components completed in the same row come in
// the left-to-right order of their runs in the row where they ended (a component with
// several runs there comes once, at its leftmost run). Components still open after the last
// row follow, in the left-to-right order of their runs in the last row.
class QORLWConnectedComponents {
 public:
  virtual ~QORLWConnectedComponents() = default;

  std::vector<QORLWComponent> components;  // in completion order
  std::vector<int> selection;              // indices into `components`, narrowed by the filters

  // qorComputeComponents labels `image` and appends the components found to `components`,
  // then selects all of them. It returns false, changing nothing, when the image has no
  // buffer, is not 8 bits per pixel or is not binary (qorIsBinary).
  // Notes:
  //  1. Ink is every byte below 127, so an image carrying binaryState 1 with other values
  //     than 0 and 255 is labelled by that rule.
  //  2. Pixels touching only at a corner belong to one component.
  //  3. A run reaching the right border ends at the image width.
  //  4. When memory for the labelling runs out, it prints "Error. Out of memory - " and the
  //     table's name ("D->ComponentList" or "T->R") on standard output and ends the process
  //     with exit status 1.
  bool qorComputeComponents(const QORImage& image);

  // qorGetComponents returns a copy of `components`.
  std::vector<QORLWComponent> qorGetComponents() const;

  // qorGetSelectedComponents returns copies of the selected components, in selection order.
  std::vector<QORLWComponent> qorGetSelectedComponents() const;

  // qorSelectAll selects every component, in list order.
  void qorSelectAll();

  // qorSelectByHeight keeps the selected components with min <= height <= max and returns how
  // many are kept. Every filter keeps the order of the selection, and on an empty selection
  // returns 0 and does nothing.
  int qorSelectByHeight(int min, int max);

  // qorSelectByWidth keeps the selected components with min <= width <= max.
  int qorSelectByWidth(int min, int max);

  // qorSelectByRows keeps the selected components with top >= minTop and bottom <= maxBottom.
  int qorSelectByRows(int minTop, int maxBottom);

  // qorSelectByColumns keeps the selected components with left >= minLeft and
  // right <= maxRight.
  int qorSelectByColumns(int minLeft, int maxRight);

  // qorSelectLargerThan keeps the selected components with height > minHeight and
  // width > minWidth (strict comparisons).
  int qorSelectLargerThan(float minWidth, float minHeight);

  // qorSelectBySize keeps the selected components with height < maxHeight and
  // width < maxWidth (strict comparisons).
  int qorSelectBySize(float maxWidth, float maxHeight);

  // qorComponentImage returns a new 8-bit image, all 255, of (largest right + 1) x
  // (largest bottom + 1) over the selected components, with 0 at every ink pixel of every
  // selected component. An empty selection gives a 1 x 1 white image.
  QORImage qorComponentImage() const;
};
