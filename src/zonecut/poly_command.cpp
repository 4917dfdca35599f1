#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "QORGlobalBinarization.h"
#include "QORImageConverter.h"
#include "QORLWConnectedComponents.h"
#include "component_area.h"
#include "cutter_arguments.h"
#include "cutter_commands.h"
#include "cutter_failure.h"
#include "image_files.h"
#include "outline_polygon.h"
#include "polygon_crop.h"

namespace {

constexpr int kBinarizeThreshold = 128;

// writePolygonList writes every polygon that has corners: a line "n minx miny maxx maxy", then
// one line "x y" per corner, tab-separated; "-1" closes the list. Lines end with CR LF.
void writePolygonList(const std::vector<Polygon>& polygons, const std::string& path) {
  std::string text;
  for (const Polygon& polygon : polygons) {
    if (polygon.empty()) continue;
    int minX = polygon.front().x, maxX = minX;
    int minY = polygon.front().y, maxY = minY;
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

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) failCutter("error creating file " + path);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) failCutter("error writing file " + path);
}

}  // namespace

// An unreadable image has no components: the list then holds only "-1", and a drawing
// stops the command with "error openning image".
void runOutlinePolygons(const CutterArguments& call) {
  const ComponentOptions options = parseComponentOptions(call.args);
  const QORImage page = loadCutterImage(call.args[2]);
  QORImage binary;
  if (page.qorHasImageData()) {
    QORGlobalBinarization binarizer(kBinarizeThreshold);
    binary = binarizer.qorBinarizeImage(page);
  }

  QORLWConnectedComponents components;
  components.qorComputeComponents(binary);
  std::vector<Polygon> polygons;
  for (const QORLWComponent& component : components.components) {
    if (componentArea(component) > options.filter) {
      polygons.push_back(componentPolygon(component));
    }
  }

  if (!options.textPath.empty()) writePolygonList(polygons, options.textPath);
  if (!options.imagePath.empty()) {
    if (!binary.qorHasImageData()) failCutter("error openning image");
    QORImage drawing = QORImageConverter::qorGray2Color(binary);
    for (const Polygon& polygon : polygons) {
      // maskPolygon marks the first corner, so a polygon without corners is not drawn.
      if (!polygon.empty()) maskPolygon(polygon, drawing, kOutlineOnly, call.err);
    }
    saveCutterImage(drawing, options.imagePath);
  }
}
