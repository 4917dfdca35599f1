/*
 * Exercises global thresholding through two routes, one that returns a new image and one that
 * rewrites the image it is given, and expects the same bytes and binary state from both. Gray
 * bytes are compared directly, colour is reduced to gray first, and 1-bit input is only widened to
 * 8 bits. A threshold outside 0 to 255 must raise an error before the image changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORGlobalBinarization.h"
#include "image_fixtures.h"

// Bytes below the threshold become 0 and the rest 255, so a byte equal to it turns white: with
// 128, 127 gives 0 and 128 gives 255.
TEST(QORGlobalBinarization, ThresholdsGrayBytes) {
  QORImage gray(6, 1, 8, true);
  const uint8_t bytes[] = {0, 1, 127, 128, 254, 255};
  std::copy(bytes, bytes + 6, gray.data.get());
  const struct {
    int threshold;
    std::vector<uint8_t> expected;
  } kCases[] = {
      {128, {0, 0, 0, 255, 255, 255}},
      {0, {255, 255, 255, 255, 255, 255}},  // nothing is below 0
      {255, {0, 0, 0, 0, 0, 255}},
      {1, {0, 255, 255, 255, 255, 255}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.threshold);
    QORGlobalBinarization binarizer(c.threshold);
    const QORImage result = binarizer.qorBinarizeImage(gray);
    EXPECT_EQ(std::vector<uint8_t>(result.data.get(), result.data.get() + 6), c.expected);
    EXPECT_EQ(result.head.binaryState, QORBinaryState::Binary);
  }
  EXPECT_EQ(gray.data[2], 127);  // the source is untouched
}

TEST(QORGlobalBinarization, ColourIsWeightedFirstAndBitsAreWidened) {
  QORImage colour(3, 1, 24, true);
  // Grays 76 (pure red), 149 (pure green), 29 (pure blue).
  const uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  std::copy(pixels, pixels + 9, colour.data.get());
  QORGlobalBinarization binarizer(100);
  const QORImage result = binarizer.qorBinarizeImage(colour);
  // Stops the test here if the result is not one byte per pixel, since the next check reads three
  // bytes as three pixels.
  ASSERT_EQ(result.head.bitsPerPixel, 8);
  EXPECT_EQ(std::vector<uint8_t>(result.data.get(), result.data.get() + 3),
            (std::vector<uint8_t>{0, 255, 0}));

  // Threshold 0 is the telling case: comparing bytes would turn the black pixel white, as nothing
  // is below 0. The pattern survives only because bits are widened without being compared.
  for (int threshold : {0, 255}) {
    QORGlobalBinarization any(threshold);
    const QORImage widened = any.qorBinarizeImage(bitImageFromRows({"#.#"}));
    EXPECT_EQ(rowsOf(widened), (std::vector<std::string>{"#.#"}));
    EXPECT_EQ(widened.head.binaryState, QORBinaryState::Unknown);
  }
}

TEST(QORGlobalBinarization, RefusesThresholdOutsideByteRange) {
  // These are the nearest values on either side of the valid range.
  for (int threshold : {-1, 256}) {
    SCOPED_TRACE(threshold);
    QORGlobalBinarization binarizer(threshold);
    // Refused before anything else, even for an image without pixels.
    const RaisedError e = raisedBy([&] { binarizer.qorBinarizeImage(QORImage()); });
    EXPECT_EQ(e.code, 14);
    EXPECT_EQ(e.message,
              "QORGlobalBinarization:10: <QORGlobalBinarization::qorBinarizeImage()> threshold "
              "must between 0 and 255");
  }
}

TEST(QORGlobalBinarization, InPlaceGivesTheSameResultWithoutANewPageForGray) {
  QORImage gray(6, 1, 8, true);
  const uint8_t bytes[] = {0, 1, 127, 128, 254, 255};
  std::copy(bytes, bytes + 6, gray.data.get());
  // Taken before the call so that the pointer comparison afterwards shows the gray buffer was
  // reused and not replaced.
  const uint8_t* buffer = gray.data.get();
  QORGlobalBinarization(128).qorBinarizeInPlace(gray);
  EXPECT_EQ(gray.data.get(), buffer);
  EXPECT_EQ(std::vector<uint8_t>(gray.data.get(), gray.data.get() + 6),
            (std::vector<uint8_t>{0, 0, 0, 255, 255, 255}));
  EXPECT_EQ(gray.head.binaryState, QORBinaryState::Binary);

  QORImage colour(3, 1, 24, true);
  const uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255};  // grays 76, 149, 29
  std::copy(pixels, pixels + 9, colour.data.get());
  QORGlobalBinarization(100).qorBinarizeInPlace(colour);
  ASSERT_EQ(colour.head.bitsPerPixel, 8);
  EXPECT_EQ(std::vector<uint8_t>(colour.data.get(), colour.data.get() + 3),
            (std::vector<uint8_t>{0, 255, 0}));
  EXPECT_EQ(colour.head.binaryState, QORBinaryState::Binary);

  QORImage bits = bitImageFromRows({"#.#"});
  QORGlobalBinarization(255).qorBinarizeInPlace(bits);
  EXPECT_EQ(bits.head.bitsPerPixel, 8);
  EXPECT_EQ(rowsOf(bits), (std::vector<std::string>{"#.#"}));
  EXPECT_EQ(bits.head.binaryState, QORBinaryState::Unknown);
}

TEST(QORGlobalBinarization, InPlaceRefusesThresholdBeforeTouchingTheImage) {
  QORImage gray = imageFromRows({"#."});
  // A copy of the rows from before the call, because the image itself is what the call could have
  // changed.
  const std::vector<std::string> before = rowsOf(gray);
  const RaisedError e = raisedBy([&] { QORGlobalBinarization(256).qorBinarizeInPlace(gray); });
  EXPECT_EQ(e.code, 14);
  EXPECT_EQ(e.message,
            "QORGlobalBinarization:10: <QORGlobalBinarization::qorBinarizeImage()> threshold "
            "must between 0 and 255");
  EXPECT_EQ(rowsOf(gray), before);
  EXPECT_EQ(gray.head.binaryState, QORBinaryState::Unknown);
}
