#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pagetools/binarize_cluster.h"

namespace {

QORImage grayImage(int width, int height, const std::vector<uint8_t>& pixels) {
  QORImage image(width, height, 8, true);
  std::memcpy(image.qorGetImageData(), pixels.data(), pixels.size());
  return image;
}

std::vector<uint8_t> bytesOf(const QORImage& image) {
  const uint8_t* p = image.qorGetImageData();
  return std::vector<uint8_t>(p, p + image.head.width * image.head.height);
}

// 12 x 2 pixels: the samples are positions 0, 11 and 22 (0, 255, 255), so the threshold is
// 170 - 170 / 3 = 114 for divisor 3 and 170 - 170 / 5 = 136 for divisor 5. The other pixels
// take no part in it.
TEST(ClusterBinarize, SamplesEveryEleventhPixelAndChangesTheImageInPlace) {
  std::vector<uint8_t> pixels(24, 0);
  pixels[11] = 255;
  pixels[22] = 255;
  pixels[1] = 113;
  pixels[2] = 114;
  pixels[3] = 135;
  pixels[4] = 136;
  pixels[23] = 254;
  const struct {
    int divisor;
    std::vector<uint8_t> expectedHead;  // positions 0 .. 4
  } kCases[] = {
      {3, {0, 0, 255, 255, 255}},
      {5, {0, 0, 0, 0, 255}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.divisor);
    QORImage image = grayImage(12, 2, pixels);
    clusterBinarizeInPlace(image, c.divisor);
    std::vector<uint8_t> expected(24, 0);
    std::copy(c.expectedHead.begin(), c.expectedHead.end(), expected.begin());
    expected[11] = expected[22] = expected[23] = 255;
    EXPECT_EQ(bytesOf(image), expected);
  }
}

// Fewer than 12 pixels: only position 0 (100) is sampled, a single value: threshold 34.
TEST(ClusterBinarize, SmallImageIsSampledOnce) {
  QORImage image = grayImage(3, 3, {100, 33, 34, 0, 255, 200, 10, 40, 33});
  clusterBinarizeInPlace(image, 3);
  EXPECT_EQ(bytesOf(image), (std::vector<uint8_t>{255, 0, 255, 0, 255, 255, 0, 255, 0}));
}

TEST(ClusterBinarize, ImageWithoutPixelsIsLeftAsIs) {
  QORImage empty;
  clusterBinarizeInPlace(empty, 3);
  EXPECT_FALSE(empty.qorHasImageData());
}

}  // namespace
