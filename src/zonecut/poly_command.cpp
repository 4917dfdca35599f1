#include <string>
#include <vector>

#include "QORImageConverter.h"
#include "QORLWConnectedComponents.h"
#include "component_area.h"
#include "cutter_arguments.h"
#include "cutter_commands.h"
#include "cutter_failure.h"
#include "image_files.h"
#include "outline_polygon.h"
#include "polygon_crop.h"
#include "polygon_list.h"
#include "text_files.h"

// An unreadable image has no components: the list then holds only "-1", and the command
// fails with "error openning image" after writing it.
void runOutlinePolygons(const CutterArguments& call) {
  const ComponentOptions options = parseComponentOptions(call.args);
  const QORImage binary = loadBinarizedPage(call.args[2]);
  QORLWConnectedComponents components;
  components.qorComputeComponents(binary);
  std::vector<Polygon> polygons;
  for (const QORLWComponent& component : components.components) {
    if (componentArea(component) > options.filter) {
      polygons.push_back(componentPolygon(component));
    }
  }

  if (!options.textPath.empty()) writeTextFile(options.textPath, formatPolygonList(polygons));
  if (!binary.qorHasImageData()) failCutter("error openning image");
  if (!options.imagePath.empty()) {
    QORImage drawing = QORImageConverter::qorGray2Color(binary);
    for (const Polygon& polygon : polygons) {
      // maskPolygon marks the first corner, so a polygon without corners is not drawn.
      if (!polygon.empty()) maskPolygon(polygon, drawing, kOutlineOnly, call.err);
    }
    saveCutterImage(drawing, options.imagePath);
  }
}
