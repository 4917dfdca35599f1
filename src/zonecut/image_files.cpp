#include "image_files.h"

#include <cstdio>

#include "QORGlobalBinarization.h"
#include "cutter_failure.h"

QORImage loadCutterImage(const std::string& path) {
  QORImage image;
  if (!image.qorLoadImage(path)) return QORImage();
  return image;
}

QORImage loadBinarizedPage(const std::string& path) {
  const QORImage page = loadCutterImage(path);
  if (!page.qorHasImageData()) return QORImage();
  QORGlobalBinarization binarizer(kBinarizeThreshold);
  return binarizer.qorBinarizeImage(page);
}

void saveCutterImage(const QORImage& image, const std::string& path) {
  bool written = image.qorSaveImage(path);
  if (written) {
    // The BMP, PPM and JPEG writers return quietly when their file does not open. The file
    // must be there and open for writing: a folder or a write-protected file of that name
    // is still there after a failed write. Appending changes nothing and creates nothing.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    written = file != nullptr;
    if (file != nullptr) std::fclose(file);
    if (written) file = std::fopen(path.c_str(), "ab");
    written = written && file != nullptr;
    if (file != nullptr) std::fclose(file);
  }
  if (!written) failCutter("error writing image " + path);
}
