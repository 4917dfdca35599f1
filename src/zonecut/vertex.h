#pragma once
// Vertex: an integer corner of a zonecut polygon.

#include <vector>

// Vertex is one corner in pixels of the page image, x to the right and y downwards.
struct Vertex {
  int x = 0;
  int y = 0;
  friend bool operator==(const Vertex&, const Vertex&) = default;
};

// Polygon is an ordered list of corners, closed from the last corner back to the first.
using Polygon = std::vector<Vertex>;
