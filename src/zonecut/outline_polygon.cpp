#include "outline_polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t kInk = 0;
constexpr uint8_t kBoundary = 128;
constexpr uint8_t kBackground = 255;

// kNeighbours is the order in which the 8 neighbours of a pixel are visited, y downwards.
constexpr int kNeighbours[8][2] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                   {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// Grid addresses a w x h plane of values stored row after row.
struct Grid {
  int width;
  int height;
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  size_t at(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
};

// kNoPixel stands for "no such neighbour".
constexpr size_t kNoPixel = SIZE_MAX;

// firstNeighbour returns the first neighbour of the pixel at `index`, in neighbour order, that
// lies inside the grid and for which `accept(neighbourIndex)` holds; kNoPixel when none does.
// A visitor that always returns false sees every neighbour inside the grid.
template <typename Accept>
size_t firstNeighbour(const Grid& grid, size_t index, Accept accept) {
  const int x = int(index % size_t(grid.width));
  const int y = int(index / size_t(grid.width));
  for (const auto& step : kNeighbours) {
    const int cx = x + step[0];
    const int cy = y + step[1];
    if (!grid.inside(cx, cy)) continue;
    const size_t neighbour = grid.at(cx, cy);
    if (accept(neighbour)) return neighbour;
  }
  return kNoPixel;
}

// forEachNeighbour calls visit(neighbourIndex) for every neighbour inside the grid, in order.
template <typename Visit>
void forEachNeighbour(const Grid& grid, size_t index, Visit visit) {
  firstNeighbour(grid, index, [&](size_t neighbour) {
    visit(neighbour);
    return false;
  });
}

// TraceSpace holds the planes of one boundary trace so that the repeated traces of
// componentPolygon reuse them instead of allocating and clearing them for every gap length.
struct TraceSpace {
  std::vector<uint8_t> map;    // kBoundary where a boundary pixel remains, else kBackground
  std::vector<uint8_t> count;  // boundary neighbours of a boundary pixel, while pruning
  std::vector<int> distance;   // 0 everywhere between traces
  std::vector<size_t> pending;
  std::vector<size_t> queue;

  void prepare(size_t pixels) {
    if (map.size() < pixels) {
      map.resize(pixels);
      count.resize(pixels);
      distance.resize(pixels, 0);
    }
  }
};

// markBoundary sets the map: kBoundary for background pixels with a 4-neighbour of ink.
void markBoundary(const uint8_t* pixels, const Grid& grid, std::vector<uint8_t>& map) {
  for (int y = 0; y < grid.height; ++y) {
    const uint8_t* row = pixels + grid.at(0, y);
    const uint8_t* above = y > 0 ? row - grid.width : nullptr;
    const uint8_t* below = y + 1 < grid.height ? row + grid.width : nullptr;
    uint8_t* out = map.data() + grid.at(0, y);
    for (int x = 0; x < grid.width; ++x) {
      const bool touches = row[x] == kBackground &&
                           ((x > 0 && row[x - 1] == kInk) ||
                            (x + 1 < grid.width && row[x + 1] == kInk) ||
                            (above != nullptr && above[x] == kInk) ||
                            (below != nullptr && below[x] == kInk));
      out[x] = touches ? kBoundary : kBackground;
    }
  }
}

// pruneBoundary drops boundary pixels with fewer than 2 boundary neighbours until none is left.
// Dropping a pixel only lowers its neighbours' counts, so the pixels that remain are the same
// whatever the order of dropping: peeling gives the result of repeated raster passes.
void pruneBoundary(const Grid& grid, TraceSpace& space) {
  std::vector<uint8_t>& map = space.map;
  std::vector<uint8_t>& count = space.count;
  const size_t pixels = size_t(grid.width) * size_t(grid.height);
  for (size_t index = 0; index < pixels; ++index) {
    if (map[index] != kBoundary) continue;
    uint8_t n = 0;
    forEachNeighbour(grid, index, [&](size_t neighbour) { n += map[neighbour] == kBoundary; });
    count[index] = n;
  }
  std::vector<size_t>& pending = space.pending;
  pending.clear();
  for (size_t start = 0; start < pixels; ++start) {
    if (map[start] != kBoundary || count[start] >= 2) continue;
    map[start] = kBackground;
    pending.push_back(start);
    while (!pending.empty()) {
      const size_t index = pending.back();
      pending.pop_back();
      forEachNeighbour(grid, index, [&](size_t neighbour) {
        if (map[neighbour] == kBoundary && --count[neighbour] < 2) {
          map[neighbour] = kBackground;
          pending.push_back(neighbour);
        }
      });
    }
  }
}

bool withinTwo(const Vertex& a, const Vertex& b) {
  const int64_t dx = int64_t{a.x} - b.x;
  const int64_t dy = int64_t{a.y} - b.y;
  // The integer part of the distance is at most 2 exactly when dx^2 + dy^2 < 9.
  return dx * dx + dy * dy < 9;
}

bool isUnbroken(const Polygon& trace) {
  for (size_t i = 0; i < trace.size(); ++i) {
    if (!withinTwo(trace[i], trace[(i + 1) % trace.size()])) return false;
  }
  return true;
}

int64_t doubledArea(const Vertex& p0, const Vertex& p1, const Vertex& p2) {
  return int64_t{p0.y} * (int64_t{p2.x} - p1.x) + int64_t{p2.y} * p1.x -
         int64_t{p0.x} * (int64_t{p2.y} - p1.y) - int64_t{p2.x} * p1.y;
}

// bridgeGaps writes into `out` the input `in` with its gaps of length g closed (closeGaps);
// `cover` is scratch space.
void bridgeGaps(const uint8_t* in, uint8_t* out, const Grid& grid, int g,
                std::vector<int>& cover) {
  const int width = grid.width;
  const int height = grid.height;
  std::memcpy(out, in, size_t(width) * size_t(height));
  if (g >= 1) {
    // A bridge found at j covers j .. j + g - 1; `reach` is the end of the latest one, and
    // since j grows, the latest bridge reaches farthest.
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = in + grid.at(0, y);
      uint8_t* outRow = out + grid.at(0, y);
      int reach = 0;
      for (int j = 0; j < width; ++j) {
        if (j + g < width && row[j] == kInk && row[j + g] == kInk) reach = j + g;
        if (j < reach) outRow[j] = kInk;
      }
    }
    cover.assign(size_t(width), 0);
    for (int j = 0; j < height; ++j) {
      const uint8_t* row = in + grid.at(0, j);
      uint8_t* outRow = out + grid.at(0, j);
      if (j + g < height) {
        const uint8_t* below = in + grid.at(0, j + g);
        for (int x = 0; x < width; ++x) {
          if (row[x] == kInk && below[x] == kInk) cover[size_t(x)] = j + g;
        }
      }
      for (int x = 0; x < width; ++x) {
        if (j < cover[size_t(x)]) outRow[x] = kInk;
      }
    }
  }

  for (int y = 0; y + 1 < height; ++y) {
    uint8_t* top = out + grid.at(0, y);
    uint8_t* bottom = out + grid.at(0, y + 1);
    for (int x = 0; x + 1 < width; ++x) {
      const bool topLeft = top[x] == kInk;
      const bool topRight = top[x + 1] == kInk;
      const bool bottomLeft = bottom[x] == kInk;
      const bool bottomRight = bottom[x + 1] == kInk;
      if ((topLeft && bottomRight && !topRight && !bottomLeft) ||
          (!topLeft && !bottomRight && topRight && bottomLeft)) {
        top[x] = top[x + 1] = bottom[x] = bottom[x + 1] = kInk;
      }
    }
  }
}

// kMaxGapPairs bounds the work of bridgingGapLengths: pairs of runs of one row or column.
constexpr int64_t kMaxGapPairs = int64_t{1} << 26;

// addRunPairs marks in `marks` (a difference array over gap lengths) every g for which one
// ink pixel of a run and one of a later run of the same line lie g apart; `runs` holds the
// runs of one line as [start, end) pairs from the first to the last. `budget` counts the pairs
// left; false when it ran out.
bool addRunPairs(const std::vector<std::pair<int, int>>& runs, std::vector<int>& marks,
                 int64_t& budget) {
  const int last = int(marks.size()) - 2;
  for (size_t i = 0; i < runs.size(); ++i) {
    for (size_t k = i + 1; k < runs.size(); ++k) {
      if (--budget < 0) return false;
      const int low = runs[k].first - (runs[i].second - 1);
      if (low > last) break;
      const int high = std::min(runs[k].second - 1 - runs[i].first, last);
      ++marks[size_t(low)];
      --marks[size_t(high) + 1];
    }
  }
  return true;
}

// bridgingGapLengths returns, for every gap length g below `longest`, whether closeGaps can
// bridge background with it: some row or column of the image holds ink at two pixels g apart
// with background between them. For any other g the row and column steps change nothing, so
// the closed image is the same. When the image has too many runs to pair up within
// kMaxGapPairs, every g is reported as bridging.
std::vector<bool> bridgingGapLengths(const uint8_t* pixels, const Grid& grid, int longest) {
  std::vector<int> marks(size_t(longest) + 1, 0);
  int64_t budget = kMaxGapPairs;
  bool counted = true;
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < grid.height && counted; ++y) {
    const uint8_t* row = pixels + grid.at(0, y);
    runs.clear();
    for (int x = 0; x < grid.width;) {
      if (row[x] != kInk) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < grid.width && row[x] == kInk) ++x;
      runs.emplace_back(start, x);
    }
    counted = addRunPairs(runs, marks, budget);
  }
  // Column runs, gathered row by row: `open` is the start row of the run going on in a column.
  std::vector<std::vector<std::pair<int, int>>> columns(counted ? size_t(grid.width) : 0);
  std::vector<int> open(columns.size(), -1);
  for (int y = 0; y <= grid.height && counted; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      const bool ink = y < grid.height && pixels[grid.at(x, y)] == kInk;
      if (ink && open[size_t(x)] < 0) open[size_t(x)] = y;
      if (!ink && open[size_t(x)] >= 0) {
        columns[size_t(x)].emplace_back(open[size_t(x)], y);
        open[size_t(x)] = -1;
      }
    }
  }
  for (size_t x = 0; x < columns.size() && counted; ++x) {
    counted = addRunPairs(columns[x], marks, budget);
  }

  std::vector<bool> bridging(size_t(longest), true);
  if (!counted) return bridging;
  int depth = 0;
  for (int g = 0; g < longest; ++g) {
    depth += marks[size_t(g)];
    bridging[size_t(g)] = depth > 0;
  }
  return bridging;
}

// trace is traceOuterBoundary over a plane of pixels, with reusable planes.
Polygon trace(const uint8_t* pixels, const Grid& grid, TraceSpace& space) {
  const size_t pixelCount = size_t(grid.width) * size_t(grid.height);
  space.prepare(pixelCount);
  markBoundary(pixels, grid, space.map);
  pruneBoundary(grid, space);

  const auto mapEnd = space.map.begin() + std::ptrdiff_t(pixelCount);
  const auto startAt = std::find(space.map.begin(), mapEnd, kBoundary);
  if (startAt == mapEnd) return {};
  const size_t start = size_t(startAt - space.map.begin());

  std::vector<int>& distance = space.distance;
  std::vector<size_t>& queue = space.queue;
  distance[start] = 1;
  queue.assign(1, start);
  size_t farthest = start;
  for (size_t head = 0; head < queue.size(); ++head) {
    const size_t index = queue[head];
    forEachNeighbour(grid, index, [&](size_t neighbour) {
      if (space.map[neighbour] != kBoundary || distance[neighbour] != 0) return;
      distance[neighbour] = distance[index] + 1;
      if (distance[neighbour] > distance[farthest]) farthest = neighbour;
      queue.push_back(neighbour);
    });
  }

  const auto vertexOf = [&grid](size_t index) {
    return Vertex{int(index % size_t(grid.width)), int(index / size_t(grid.width))};
  };
  const auto carries = [&distance](int wanted) {
    return [&distance, wanted](size_t neighbour) { return distance[neighbour] == wanted; };
  };

  // First path: from F down the distances to the start.
  Polygon first;
  size_t at = farthest;
  for (int m = distance[farthest]; distance[at] == m;) {
    first.push_back(vertexOf(at));
    distance[at] = -1;
    --m;
    if (m < 1) break;
    at = firstNeighbour(grid, at, carries(m));
    if (at == kNoPixel) break;
  }

  // Second path: from F's first neighbour that still carries a distance.
  Polygon second;
  at = firstNeighbour(grid, farthest,
                      [&distance](size_t neighbour) { return distance[neighbour] > 0; });
  int m = at == kNoPixel ? 0 : distance[at];
  while (m > 0 && distance[at] == m) {
    second.push_back(vertexOf(at));
    distance[at] = -1;
    --m;
    const size_t next = firstNeighbour(grid, at, carries(m));
    if (next != kNoPixel) at = next;
  }

  // Every pixel given a distance went through the queue.
  for (size_t index : queue) distance[index] = 0;
  first.insert(first.end(), second.rbegin(), second.rend());
  return first;
}

}  // namespace

QORImage closeGaps(const QORImage& image, int g) {
  QORImage result = image;
  const Grid grid{image.head.width, image.head.height};
  if (!image.qorHasImageData() || grid.width <= 0 || grid.height <= 0) return result;
  std::vector<int> cover;
  bridgeGaps(image.qorGetImageData(), result.qorGetImageData(), grid, g, cover);
  return result;
}

Polygon traceOuterBoundary(const QORImage& image) {
  const Grid grid{image.head.width, image.head.height};
  if (!image.qorHasImageData() || grid.width <= 0 || grid.height <= 0) return {};
  TraceSpace space;
  return trace(image.qorGetImageData(), grid, space);
}

void removeCollinearPoints(Polygon& polygon) {
  // The corners are kept as a ring of links, so that a removal shifts nothing: a trace around
  // a large component has many thousands of corners, most of them on straight runs.
  // After removing the corner after position i, the triples before position i - 1 are
  // unchanged and had area not 0, so the scan goes on from i - 1 instead of 0 with the same
  // outcome.
  size_t n = polygon.size();
  if (n == 0) return;
  std::vector<size_t> next(n);
  std::vector<size_t> prev(n);
  for (size_t k = 0; k < n; ++k) {
    next[k] = (k + 1) % n;
    prev[k] = (k + n - 1) % n;
  }
  size_t head = 0;  // position 0
  size_t at = 0;    // position i
  size_t i = 0;
  while (i < n) {
    const size_t middle = next[at];
    if (doubledArea(polygon[at], polygon[middle], polygon[next[middle]]) != 0) {
      at = middle;
      ++i;
      continue;
    }
    if (n == 1) {
      n = 0;
      break;
    }
    next[prev[middle]] = next[middle];
    prev[next[middle]] = prev[middle];
    --n;
    if (middle == head) {
      // Corner 0 went: every corner moved down by one, `at` is now the last (n >= 2 here) and
      // the scan goes on at the one before it.
      head = next[middle];
      at = prev[at];
      i = n - 2;
    } else if (i > 0) {
      at = prev[at];
      --i;
    }
  }
  Polygon kept;
  kept.reserve(n);
  for (size_t k = 0, corner = head; k < n; ++k, corner = next[corner]) {
    kept.push_back(polygon[corner]);
  }
  polygon = std::move(kept);
}

Polygon componentPolygon(const QORLWComponent& component) {
  const int width = component.right - component.left + 1;
  const int height = component.bottom - component.top + 1;
  const Grid grid{width + 2, height + 2};
  const size_t pixelCount = size_t(grid.width) * size_t(grid.height);
  std::vector<uint8_t> padded(pixelCount, kBackground);
  for (const QORDataruns& run : component.runs) {
    const int y = run.row - component.top + 1;
    const int from = std::max(run.start, component.left) - component.left + 1;
    const int to = std::min(run.end, component.right + 1) - component.left + 1;
    if (y < 1 || y > height || from >= to) continue;
    std::memset(padded.data() + grid.at(from, y), kInk, size_t(to - from));
  }

  // The trace depends on the closed image alone, and most gap lengths of a large component
  // close the same pixels as another one; their outcome is known without tracing:
  //   1. A gap length that bridges no background leaves the image as the diagonal step makes
  //      it; once such an image has traced with a jump, every such gap length is skipped.
  //   2. A closed image equal to the last one that traced with a jump is not traced again.
  std::vector<uint8_t> closed(pixelCount);
  std::vector<uint8_t> broken(pixelCount);
  bool haveBroken = false;
  bool unbridgedBroken = false;
  const int longest = std::max(grid.width, grid.height);
  std::vector<bool> bridging;  // made at the first trace with a jump
  std::vector<int> cover;
  TraceSpace space;
  Polygon outline;
  bool found = false;
  for (int g = 2; g < longest; ++g) {
    if (unbridgedBroken && !bridging[size_t(g)]) continue;
    bridgeGaps(padded.data(), closed.data(), grid, g, cover);
    if (haveBroken && closed == broken) continue;
    Polygon traced = trace(closed.data(), grid, space);
    if (traced.empty()) return {};
    if (isUnbroken(traced)) {
      removeCollinearPoints(traced);
      outline = std::move(traced);
      found = true;
      break;
    }
    if (bridging.empty()) bridging = bridgingGapLengths(padded.data(), grid, longest);
    if (!bridging[size_t(g)]) unbridgedBroken = true;
    closed.swap(broken);
    haveBroken = true;
  }
  if (!found) outline = {{0, 0}, {width + 1, 0}, {width + 1, height + 1}, {0, height + 1}};
  for (Vertex& v : outline) {
    v.x += component.left - 1;
    v.y += component.top - 1;
  }
  return outline;
}
