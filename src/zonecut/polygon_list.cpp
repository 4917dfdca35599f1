/*
 * Builds the whole list as one string, working out each polygon's box just before its corners are
 * written.
 */
#include "polygon_list.h"

#include <algorithm>

std::string formatPolygonList(const std::vector<Polygon>& polygons) {
  std::string text;
  for (const Polygon& polygon : polygons) {
    // front() below needs a corner. Corners (4, 7) and (9, 2) give the header values 2, 4, 2, 9,
    // 7.
    if (polygon.empty()) continue;
    int minX = polygon.front().x;
    int maxX = minX;
    int minY = polygon.front().y;
    int maxY = minY;
    for (const Vertex& v : polygon) {
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
      minY = std::min(minY, v.y);
      maxY = std::max(maxY, v.y);
    }
    text += std::to_string(polygon.size()) + '\t' + std::to_string(minX) + '\t' +
            std::to_string(minY) + '\t' + std::to_string(maxX) + '\t' + std::to_string(maxY) +
            "\r\n";
    for (const Vertex& v : polygon) {
      text += std::to_string(v.x) + '\t' + std::to_string(v.y) + "\r\n";
    }
  }
  text += "-1\r\n";
  return text;
}
