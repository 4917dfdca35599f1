/*
 * Loads, binarizes and saves the commands' images; a failed load yields an empty image that
 * callers must test for, whereas a failed save stops the command.
 */
#include "image_files.h"

#include "QORGlobalBinarization.h"
#include "QORImageFile.h"
#include "cutter_failure.h"

QORImage loadCutterImage(const std::string& path) {
  QORImage image;
  if (!image.qorLoadImage(path)) return QORImage();
  return image;
}

QORImage loadBinarizedPage(const std::string& path) {
  const QORImage page = loadCutterImage(path);
  // Tested first so that the binarizer is not run without pixels.
  if (!page.qorHasImageData()) return QORImage();
  QORGlobalBinarization binarizer(kBinarizeThreshold);
  return binarizer.qorBinarizeImage(page);
}

void saveCutterImage(const QORImage& image, const std::string& path) {
  if (qorSaveImageChecked(image, path) != QORSaveResult::Written)
    failCutter("error writing image " + path);
}
