#include "outline_polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// neighbourAt returns the first neighbour of (x, y), in neighbour order, whose distance is
// `wanted`; false when there is none.
bool neighbourAt(const Grid& grid, const std::vector<int>& distance, int x, int y, int wanted,
                 int& nx, int& ny) {
  for (const auto& step : kNeighbours) {
    const int cx = x + step[0];
    const int cy = y + step[1];
    if (grid.inside(cx, cy) && distance[grid.at(cx, cy)] == wanted) {
      nx = cx;
      ny = cy;
      return true;
    }
  }
  return false;
}

// markBoundary returns the map of background pixels with a 4-neighbour of ink.
std::vector<uint8_t> markBoundary(const uint8_t* pixels, const Grid& grid) {
  std::vector<uint8_t> map(size_t(grid.width) * size_t(grid.height), kBackground);
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      if (pixels[grid.at(x, y)] != kBackground) continue;
      const bool touches = (x > 0 && pixels[grid.at(x - 1, y)] == kInk) ||
                           (x + 1 < grid.width && pixels[grid.at(x + 1, y)] == kInk) ||
                           (y > 0 && pixels[grid.at(x, y - 1)] == kInk) ||
                           (y + 1 < grid.height && pixels[grid.at(x, y + 1)] == kInk);
      if (touches) map[grid.at(x, y)] = kBoundary;
    }
  }
  return map;
}

// pruneBoundary drops boundary pixels with fewer than 2 boundary neighbours until none is left.
// Dropping a pixel only lowers its neighbours' counts, so the pixels that remain are the same
// whatever the order of dropping: a work list gives the result of repeated raster passes.
void pruneBoundary(std::vector<uint8_t>& map, const Grid& grid) {
  std::vector<uint8_t> count(map.size(), 0);
  std::vector<size_t> pending;
  std::vector<uint8_t> queued(map.size(), 0);
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      const size_t index = grid.at(x, y);
      if (map[index] != kBoundary) continue;
      for (const auto& step : kNeighbours) {
        const int cx = x + step[0];
        const int cy = y + step[1];
        if (grid.inside(cx, cy) && map[grid.at(cx, cy)] == kBoundary) ++count[index];
      }
      if (count[index] < 2) {
        queued[index] = 1;
        pending.push_back(index);
      }
    }
  }
  while (!pending.empty()) {
    const size_t index = pending.back();
    pending.pop_back();
    map[index] = kBackground;
    const int x = int(index % size_t(grid.width));
    const int y = int(index / size_t(grid.width));
    for (const auto& step : kNeighbours) {
      const int cx = x + step[0];
      const int cy = y + step[1];
      if (!grid.inside(cx, cy)) continue;
      const size_t neighbour = grid.at(cx, cy);
      if (map[neighbour] != kBoundary || queued[neighbour]) continue;
      if (--count[neighbour] < 2) {
        queued[neighbour] = 1;
        pending.push_back(neighbour);
      }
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

}  // namespace

QORImage closeGaps(const QORImage& image, int g) {
  QORImage result = image;
  const int width = image.head.width;
  const int height = image.head.height;
  if (!image.qorHasImageData() || width <= 0 || height <= 0) return result;
  const uint8_t* in = image.qorGetImageData();
  uint8_t* out = result.qorGetImageData();
  const Grid grid{width, height};

  if (g >= 1) {
    // A bridge found at j covers j .. j + g - 1; `cover` is the end of the latest one, and
    // since j grows, the latest bridge reaches farthest.
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = in + grid.at(0, y);
      uint8_t* outRow = out + grid.at(0, y);
      int cover = 0;
      for (int j = 0; j < width; ++j) {
        if (j + g < width && row[j] == kInk && row[j + g] == kInk) cover = j + g;
        if (j < cover) outRow[j] = kInk;
      }
    }
    std::vector<int> cover(size_t(width), 0);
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
  return result;
}

Polygon traceOuterBoundary(const QORImage& image) {
  const Grid grid{image.head.width, image.head.height};
  if (!image.qorHasImageData() || grid.width <= 0 || grid.height <= 0) return {};
  std::vector<uint8_t> map = markBoundary(image.qorGetImageData(), grid);
  pruneBoundary(map, grid);

  const auto startAt = std::find(map.begin(), map.end(), kBoundary);
  if (startAt == map.end()) return {};
  const size_t start = size_t(startAt - map.begin());

  std::vector<int> distance(map.size(), 0);
  distance[start] = 1;
  std::vector<size_t> queue{start};
  size_t farthest = start;
  for (size_t head = 0; head < queue.size(); ++head) {
    const size_t index = queue[head];
    const int x = int(index % size_t(grid.width));
    const int y = int(index / size_t(grid.width));
    for (const auto& step : kNeighbours) {
      const int cx = x + step[0];
      const int cy = y + step[1];
      if (!grid.inside(cx, cy)) continue;
      const size_t neighbour = grid.at(cx, cy);
      if (map[neighbour] != kBoundary || distance[neighbour] != 0) continue;
      distance[neighbour] = distance[index] + 1;
      if (distance[neighbour] > distance[farthest]) farthest = neighbour;
      queue.push_back(neighbour);
    }
  }

  const int farX = int(farthest % size_t(grid.width));
  const int farY = int(farthest / size_t(grid.width));

  Polygon first;
  int x = farX;
  int y = farY;
  for (int m = distance[farthest]; distance[grid.at(x, y)] == m;) {
    first.push_back({x, y});
    distance[grid.at(x, y)] = -1;
    --m;
    if (m < 1) break;
    int nx = x;
    int ny = y;
    if (!neighbourAt(grid, distance, x, y, m, nx, ny)) break;
    x = nx;
    y = ny;
  }

  Polygon second;
  int m = 0;
  for (const auto& step : kNeighbours) {
    const int cx = farX + step[0];
    const int cy = farY + step[1];
    if (grid.inside(cx, cy) && distance[grid.at(cx, cy)] > 0) {
      x = cx;
      y = cy;
      m = distance[grid.at(cx, cy)];
      break;
    }
  }
  while (m > 0 && distance[grid.at(x, y)] == m) {
    second.push_back({x, y});
    distance[grid.at(x, y)] = -1;
    --m;
    int nx = x;
    int ny = y;
    if (neighbourAt(grid, distance, x, y, m, nx, ny)) {
      x = nx;
      y = ny;
    }
  }

  first.insert(first.end(), second.rbegin(), second.rend());
  return first;
}

void removeCollinearPoints(Polygon& polygon) {
  // After removing corner i + 1, the triples before i - 1 are unchanged and had area not 0,
  // so the scan goes on from i - 1 instead of 0 with the same outcome.
  size_t i = 0;
  while (i < polygon.size()) {
    const size_t n = polygon.size();
    if (doubledArea(polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]) != 0) {
      ++i;
      continue;
    }
    const size_t removed = (i + 1) % n;
    polygon.erase(polygon.begin() + std::ptrdiff_t(removed));
    if (removed == 0) {
      // Every corner moved down by one; the triples before the old i - 1 were passed.
      i = n >= 3 ? n - 3 : 0;
    } else {
      i = i > 0 ? i - 1 : 0;
    }
  }
}

Polygon componentPolygon(const QORLWComponent& component) {
  const int width = component.right - component.left + 1;
  const int height = component.bottom - component.top + 1;
  QORImage padded(width + 2, height + 2, 8, true);
  uint8_t* pixels = padded.qorGetImageData();
  const Grid grid{width + 2, height + 2};
  for (const QORDataruns& run : component.runs) {
    const int y = run.row - component.top + 1;
    const int from = std::max(run.start, component.left) - component.left + 1;
    const int to = std::min(run.end, component.right + 1) - component.left + 1;
    if (y < 1 || y > height || from >= to) continue;
    std::memset(pixels + grid.at(from, y), kInk, size_t(to - from));
  }

  Polygon outline;
  bool found = false;
  const int longest = std::max(width + 2, height + 2);
  for (int g = 2; g < longest; ++g) {
    Polygon trace = traceOuterBoundary(closeGaps(padded, g));
    if (trace.empty()) return {};
    if (isUnbroken(trace)) {
      removeCollinearPoints(trace);
      outline = std::move(trace);
      found = true;
      break;
    }
  }
  if (!found) outline = {{0, 0}, {width + 1, 0}, {width + 1, height + 1}, {0, height + 1}};
  for (Vertex& v : outline) {
    v.x += component.left - 1;
    v.y += component.top - 1;
  }
  return outline;
}
