#include <cstdint>
#include <string>
#include <vector>

#include "cutter.h"
#include "cutter_arguments.h"
#include "cutter_commands.h"
#include "cutter_failure.h"
#include "image_files.h"
#include "pagefile/zone_rect.h"
#include "polygon_crop.h"

namespace {

// kPi is the single-precision pi of the rotation; the truncated corners depend on its value.
constexpr float kPi = 3.1415925f;

// offsetCorner adds a rotated offset to (x, y); a sum outside the int range stops the command.
Vertex offsetCorner(int x, int y, Vertex offset) {
  const int64_t cx = int64_t{x} + offset.x;
  const int64_t cy = int64_t{y} + offset.y;
  if (cx < INT32_MIN || cx > INT32_MAX || cy < INT32_MIN || cy > INT32_MAX) {
    failCutter("rotated corner out of range");
  }
  return {static_cast<int>(cx), static_cast<int>(cy)};
}

// readRectangle reads the four numbers that begin at args[first]: the x, y, width and height
// arguments of "r" and "o".
ZoneRect readRectangle(const std::vector<std::string>& args, size_t first) {
  return {parseIntArgument(args[first], "x"), parseIntArgument(args[first + 1], "y"),
          parseIntArgument(args[first + 2], "width"), parseIntArgument(args[first + 3], "height")};
}

void runRotatedCut(const CutterArguments& call, int mode, const QORImage& page) {
  if (call.args.size() != 10) failCutter("not enough parameters");
  const std::string& outputPath = call.args[4];
  const auto [x, y, width, height] = readRectangle(call.args, 5);
  const float degrees = parseAngleArgument(call.args[9]);
  const float angle = -degrees * kPi / 180;

  const Polygon corners = {
      {x, y},
      offsetCorner(x, y, rotatePoint(width, 0, angle)),
      offsetCorner(x, y, rotatePoint(width, height, angle)),
      offsetCorner(x, y, rotatePoint(0, height, angle)),
  };
  saveCutterImage(cropPolygon(corners, page, mode, call.err), outputPath);
}

void runPolygonCut(const CutterArguments& call, int mode, const QORImage& page) {
  if (call.args.size() < 6) failCutter(kCutterUsage);
  const std::string& outputPath = call.args[4];
  Polygon corners;
  for (const Vertex& v : parseCornerList(call.args[5])) {
    if (v.x >= 0 && v.y >= 0 && v.x < page.head.width && v.y < page.head.height) {
      corners.push_back(v);
    }
  }
  if (corners.size() < 3) failCutter("ploygon has at least 3 corner points");
  saveCutterImage(cropPolygon(corners, page, mode, call.err), outputPath);
}

}  // namespace

void runRectangleCut(const CutterArguments& call) {
  if (call.args.size() != 8) failCutter("not enough parameters");
  const std::string& outputPath = call.args[3];
  const auto [x, y, width, height] = readRectangle(call.args, 4);
  const QORImage page = loadCutterImage(call.args[2]);
  if (page.head.width == 0) failCutter("error openning image");
  // An empty or negative size, or a sum x + width beyond the int range, could slip past the
  // library's bounds test; every other rectangle outside the page is refused by the library.
  if (width <= 0 || height <= 0) failCutter("invalid rectangle size");
  if (int64_t{x} + width > INT32_MAX || int64_t{y} + height > INT32_MAX) {
    failCutter("rectangle out of image");
  }
  saveCutterImage(page.qorSubImage(x, y, width, height), outputPath);
}

void runImageCommand(const CutterArguments& call) {
  const int mode = parseIntArgument(call.args[2], "fill mode");
  const QORImage page = loadCutterImage(call.args[3]);
  if (page.head.width == 0) failCutter("error openning image");
  if (call.args[1] == "o") runRotatedCut(call, mode, page);
  if (call.args[1] == "p") runPolygonCut(call, mode, page);
}
