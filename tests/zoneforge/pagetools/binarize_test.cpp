#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pagetools/binarize_cluster.h"
#include "pagetools/binarize_threshold.h"

namespace {

std::vector<int> repeated(std::vector<std::pair<int, int>> valueCounts) {
  std::vector<int> values;
  for (auto [value, count] : valueCounts) values.insert(values.end(), count, value);
  return values;
}

TEST(ClusterThreshold, HandCheckedCases) {
  const struct {
    const char* name;
    std::vector<int> values;
    int divisor;
    int expected;
  } kCases[] = {
      // high = 2550 / 11 = 231, low = 0: one third and one fifth of the way down.
      {"ten of 0 and ten of 255, -bin", repeated({{0, 10}, {255, 10}}), 3, 154},
      {"ten of 0 and ten of 255, -keepline", repeated({{0, 10}, {255, 10}}), 5, 185},
      // One sample of each: high = 255 / 2 = 127, low = 0 / 2 = 0.
      {"one of each", {0, 255}, 3, 85},
      // low = high = 100 at the start: the tie sends the value to the high cluster,
      // high = 100 / 2 = 50, low = 0: 50 - 16.
      {"a single value ties", {100}, 3, 34},
      // Both means drift below: after three rounds every value is low (low = 41 / 5 = 8,
      // high = 0), and 0 - (0 - 8) / 3 truncates toward zero to 2.
      {"high mean below the low mean", {10, 10, 10, 11}, 3, 2},
      {"no values", {}, 3, 0},
      // Ink counts above 255: high = 3000 / 3 = 1000 once 1000 joins the high cluster.
      {"counts above 255", {1000, 2000}, 3, 667},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clusterThreshold(c.values, c.divisor), c.expected);
  }
}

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
    const QORImage result = clusterBinarize(image, c.divisor);
    std::vector<uint8_t> expected(24, 0);
    std::copy(c.expectedHead.begin(), c.expectedHead.end(), expected.begin());
    expected[11] = expected[22] = expected[23] = 255;
    EXPECT_EQ(bytesOf(result), expected);
    EXPECT_EQ(bytesOf(image), expected);
    EXPECT_NE(result.qorGetImageData(), image.qorGetImageData());
  }
}

// Fewer than 12 pixels: only position 0 (100) is sampled, a single value: threshold 34.
TEST(ClusterBinarize, SmallImageIsSampledOnce) {
  QORImage image = grayImage(3, 3, {100, 33, 34, 0, 255, 200, 10, 40, 33});
  const QORImage result = clusterBinarize(image, 3);
  EXPECT_EQ(bytesOf(result), (std::vector<uint8_t>{255, 0, 255, 0, 255, 255, 0, 255, 0}));
}

TEST(ClusterBinarize, ImageWithoutPixelsIsReturnedAsIs) {
  QORImage empty;
  const QORImage result = clusterBinarize(empty, 3);
  EXPECT_FALSE(result.qorHasImageData());
}

}  // namespace
