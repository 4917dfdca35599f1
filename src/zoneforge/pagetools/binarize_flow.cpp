#include "pagetools/binarize_flow.h"

#include <cstdio>
#include <stdexcept>

#include "QORGlobalBinarization.h"
#include "QORImage.h"
#include "QORImageConverter.h"
#include "QORNiblackBinarization.h"
#include "pagefile/path_text.h"
#include "pagetools/binarize_cluster.h"

namespace {

// kGrayKind is the image kind of QORImageConverter::qorConvertImage for 8-bit gray.
constexpr int kGrayKind = 2;

// toGray brings a 1- or 24-bit page to 8 bits, printing the mode's message first.
bool toGray(BinarizeKind kind, QORImage& image, std::ostream& notices) {
  const int32_t depth = image.head.bitsPerPixel;
  if (depth == 8) return true;
  notices << (kind == BinarizeKind::Keepline ? "input image are binarized already!"
                                             : "input image is not gray scale!")
          << '\n'
          << std::flush;
  if (depth != 1 && depth != 24) return false;
  image = QORImageConverter::qorConvertImage(image, kGrayKind);
  return true;
}

// binarize replaces `gray` by its binarized form. The fixed and the cluster thresholds work in
// the page's own buffer: no second page buffer is made.
void binarize(BinarizeKind kind, QORImage& gray, int threshold) {
  if (kind != BinarizeKind::Keepline && threshold >= 1) {
    QORGlobalBinarization(threshold).qorBinarizeInPlace(gray);
    return;
  }
  switch (kind) {
    case BinarizeKind::Bin:
      clusterBinarizeInPlace(gray, 3);
      return;
    case BinarizeKind::Keepline:
      clusterBinarizeInPlace(gray, 5);
      return;
    case BinarizeKind::Niblack:
      break;
  }
  QORNiblackBinarization niblack(15, 15, -0.2, 5, 50);
  gray = niblack.qorBinarizeImage(gray);
}

}  // namespace

void runBinarizeFlow(BinarizeKind kind, const std::u16string& input, const std::u16string& output,
                     int threshold, std::ostream& notices) {
  const std::string inputPath = pathBytes(input);
  const std::string outputPath = pathBytes(output);
  QORImage image;
  if (!image.qorLoadImage(inputPath) || image.head.width <= 0 || image.head.height <= 0 ||
      !toGray(kind, image, notices)) {
    throw std::runtime_error("cannot read image: " + inputPath);
  }
  binarize(kind, image, threshold);
  if (!image.qorSaveImage(outputPath)) {
    throw std::runtime_error("unsupported image extension: " + outputPath);
  }
  // The writers report some failures only by leaving no file behind.
  std::FILE* written = openForReading(output);
  if (written == nullptr) throw std::runtime_error("cannot write image: " + outputPath);
  std::fclose(written);
}
