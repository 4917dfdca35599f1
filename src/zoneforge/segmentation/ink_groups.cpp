#include "ink_groups.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "QORImage.h"
#include "QORLWConnectedComponents.h"
#include "pagefile/zone_rect.h"

namespace {

// Component is one labelled component: its inclusive box, pixel count and ink per column.
struct Component {
  int left;
  int right;
  int top;
  int bottom;
  int64_t pixels;
  std::vector<int> columns;  // left .. right
};

int heightOf(const Component& c) { return c.bottom - c.top + 1; }

// BodyRule tells a main body from a mark (rules 3 and 4 of findInkGroups) from the baseline
// band (rows bandTop .. bandBottom), the stroke thickness and the height of the line's ink.
struct BodyRule {
  int bandTop;
  int bandBottom;
  double stroke;
  int inkHeight;

  // reachesBand tells whether the component has a row inside the band.
  bool reachesBand(const Component& c) const { return c.top <= bandBottom && c.bottom >= bandTop; }
  // sizable tells whether the component is 2.5 strokes tall or holds 2.5 stroke^2 pixels.
  bool sizable(const Component& c) const {
    return heightOf(c) >= 2.5 * stroke || c.pixels >= 2.5 * stroke * stroke;
  }
  // isBody is rule 3: sizable on the band, or at least half as tall as the line's ink.
  bool isBody(const Component& c) const {
    return (reachesBand(c) && sizable(c)) || 2 * heightOf(c) >= inkHeight;
  }
  // standsAlone is rule 4 for a mark clear of every body: on the band or sizable.
  bool standsAlone(const Component& c) const { return reachesBand(c) || sizable(c); }
};

// RunTally reads, from the ink runs of every component (specks included), the ink of each row
// and the lengths of the vertical ink runs. Vertically adjacent ink pixels belong to one
// component, so a vertical run is seen whole while its component's runs are added, row by row.
class RunTally {
 public:
  RunTally(int width, int height)
      : rows_(static_cast<size_t>(height), 0),
        lastRow_(static_cast<size_t>(width), -2),
        length_(static_cast<size_t>(width), 0),
        histogram_(static_cast<size_t>(height) + 1, 0) {}

  // add takes one component's runs, in any order.
  void add(const QORComponentBox& box, const QORRunSpan* runs) {
    const QORRunSpan* end = runs + box.runCount;
    if (!std::is_sorted(runs, end, byRow)) {
      sorted_.assign(runs, end);
      std::stable_sort(sorted_.begin(), sorted_.end(), byRow);
      runs = sorted_.data();
      end = runs + sorted_.size();
    }
    for (const QORRunSpan& r : std::span(runs, end)) {
      rows_[r.row] += r.end - r.start;
      for (int32_t x = r.start; x < r.end; ++x) {
        if (lastRow_[x] == r.row - 1) {
          ++length_[x];
        } else {
          if (length_[x] > 0) ++histogram_[length_[x]];
          length_[x] = 1;
        }
        lastRow_[x] = r.row;
      }
    }
  }

  const std::vector<int64_t>& rows() const { return rows_; }

  // medianVerticalRun returns the median length of the vertical ink runs (0 without ink).
  int medianVerticalRun() {
    for (int& length : length_) {
      if (length > 0) ++histogram_[length];
      length = 0;
    }
    int64_t total = 0;
    for (int64_t count : histogram_) total += count;
    int64_t seen = 0;
    for (size_t length = 1; length < histogram_.size(); ++length) {
      seen += histogram_[length];
      if (2 * seen >= total) return static_cast<int>(length);
    }
    return 0;
  }

 private:
  static bool byRow(const QORRunSpan& a, const QORRunSpan& b) { return a.row < b.row; }

  std::vector<int64_t> rows_;
  std::vector<int> lastRow_;
  std::vector<int> length_;
  std::vector<int64_t> histogram_;
  std::vector<QORRunSpan> sorted_;
};

// overlap returns how many columns [a0, a1] and [b0, b1] share (0 when none).
int overlap(int a0, int a1, int b0, int b1) {
  return std::max(0, std::min(a1, b1) - std::max(a0, b0) + 1);
}

// distance returns the number of columns between [a0, a1] and [b0, b1] (0 when they overlap).
int distance(int a0, int a1, int b0, int b1) {
  if (a1 < b0) return b0 - a1;
  if (b1 < a0) return a0 - b1;
  return 0;
}

void addComponent(InkGroup& group, const Component& c) {
  const int left = std::min(group.left, c.left);
  const int right = std::max(group.right, c.right);
  std::vector<int> columns(static_cast<size_t>(right - left + 1), 0);
  for (size_t i = 0; i < group.columns.size(); ++i) columns[group.left - left + i] += group.columns[i];
  for (size_t i = 0; i < c.columns.size(); ++i) columns[c.left - left + i] += c.columns[i];
  group.left = left;
  group.right = right;
  group.columns = std::move(columns);
  group.ink += c.pixels;
}

InkGroup groupOfBody(const Component& body) {
  InkGroup group;
  group.bodyLeft = group.left = body.left;
  group.bodyRight = group.right = body.right;
  group.ink = body.pixels;
  group.columns = body.columns;
  return group;
}

// attachMark adds the mark to the body it overlaps most in x, else to the nearest one.
void attachMark(std::vector<InkGroup>& groups, const Component& mark) {
  size_t best = 0;
  int bestOverlap = -1;
  int bestDistance = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    const int shared = overlap(mark.left, mark.right, groups[g].bodyLeft, groups[g].bodyRight);
    const int apart = distance(mark.left, mark.right, groups[g].bodyLeft, groups[g].bodyRight);
    if (shared > bestOverlap || (shared == 0 && bestOverlap == 0 && apart < bestDistance)) {
      best = g;
      bestOverlap = shared;
      bestDistance = apart;
    }
  }
  addComponent(groups[best], mark);
}

}  // namespace

int speckPixels(int stroke) { return std::max(3, stroke * stroke / 3); }

LineInk findInkGroups(const QORImage& page, const ZoneRect& rect) {
  LineInk line;
  line.width = std::max(rect.width, 0);
  line.profile.assign(static_cast<size_t>(line.width), 0);
  const QORImage zone = cutZoneImage(page, rect);
  if (!zone.qorHasImageData() || rect.width <= 0 || rect.height <= 0) return line;

  // Ink is grey below 128: the black of a 1-bit page, the weighted grey of a colour one.
  std::vector<Component> components;
  RunTally tally(rect.width, rect.height);
  qorVisitPageComponents(zone, 128, [&](const QORComponentBox& box, const QORRunSpan* runs) {
    Component c{box.left, box.right, box.top, box.bottom, 0,
                std::vector<int>(static_cast<size_t>(box.right - box.left + 1), 0)};
    for (int32_t r = 0; r < box.runCount; ++r) {
      c.pixels += runs[r].end - runs[r].start;
      for (int32_t x = runs[r].start; x < runs[r].end; ++x) ++c.columns[x - box.left];
    }
    tally.add(box, runs);
    components.push_back(std::move(c));
  });
  if (components.empty()) return line;

  line.stroke = std::max(1, tally.medianVerticalRun());
  const int64_t speck = speckPixels(line.stroke);
  std::erase_if(components, [&](const Component& c) { return c.pixels < speck; });
  if (components.empty()) return line;

  // The row profile counts specks too: they are too small to move the most inked row.
  const std::vector<int64_t>& rows = tally.rows();
  const int peak = static_cast<int>(std::max_element(rows.begin(), rows.end()) - rows.begin());
  int bandTop = peak;
  int bandBottom = peak;
  int64_t bandInk = -1;
  for (int y = 0; y < rect.height;) {
    if (2 * rows[y] < rows[peak]) {
      ++y;
      continue;
    }
    const int top = y;
    int64_t ink = 0;
    for (; y < rect.height && 2 * rows[y] >= rows[peak]; ++y) ink += rows[y];
    if (ink > bandInk) {
      bandInk = ink;
      bandTop = top;
      bandBottom = y - 1;
    }
  }

  line.inkTop = rect.height;
  for (const Component& c : components) {
    line.inkTop = std::min(line.inkTop, c.top);
    line.inkBottom = std::max(line.inkBottom, c.bottom);
  }
  const BodyRule rule{bandTop, bandBottom, static_cast<double>(line.stroke),
                      line.inkBottom - line.inkTop + 1};
  std::vector<Component> marks;
  for (Component& c : components) {
    for (size_t i = 0; i < c.columns.size(); ++i) line.profile[c.left + i] += c.columns[i];
    if (rule.isBody(c)) {
      line.groups.push_back(groupOfBody(c));
    } else {
      marks.push_back(std::move(c));
    }
  }
  // A mark clear of every body that stands alone is a letter of its own (a lone hamza, an alef
  // or a reh whose stroke faded off the band). Larger ones first, so that the other pieces of
  // the same letter stay marks.
  std::stable_sort(marks.begin(), marks.end(),
                   [](const Component& a, const Component& b) { return a.pixels > b.pixels; });
  std::erase_if(marks, [&](const Component& c) {
    if (!rule.standsAlone(c)) return false;
    for (const InkGroup& g : line.groups) {
      if (overlap(c.left, c.right, g.bodyLeft, g.bodyRight) > 0) return false;
    }
    line.groups.push_back(groupOfBody(c));
    return true;
  });
  if (line.groups.empty()) {
    const auto largest = std::max_element(
        marks.begin(), marks.end(),
        [](const Component& a, const Component& b) { return a.pixels < b.pixels; });
    line.groups.push_back(groupOfBody(*largest));
    marks.erase(largest);
  }
  for (const Component& mark : marks) attachMark(line.groups, mark);
  std::sort(line.groups.begin(), line.groups.end(), [](const InkGroup& a, const InkGroup& b) {
    return a.bodyRight != b.bodyRight ? a.bodyRight > b.bodyRight : a.bodyLeft > b.bodyLeft;
  });
  return line;
}
