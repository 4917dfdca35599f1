#include "image_files.h"

#include <cstdio>

#include "cutter_failure.h"

QORImage loadCutterImage(const std::string& path) {
  QORImage image;
  if (!image.qorLoadImage(path)) return QORImage();
  return image;
}

void saveCutterImage(const QORImage& image, const std::string& path) {
  bool written = image.qorSaveImage(path);
  if (written) {
    // The BMP, PPM and JPEG writers return quietly when their file does not open.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    written = file != nullptr;
    if (file != nullptr) std::fclose(file);
  }
  if (!written) failCutter("error writing image " + path);
}
