// Saving by extension with the checked helper: every outcome is told apart, and each codec
// reports the failures it meets (no file, a folder in the way, a device that takes no bytes).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QORImageFile.h"
#include "cli_harness.h"
#include "image_fixtures.h"

namespace {

// Turns a result into text so that a failed comparison prints a name instead of a bare enum value.
const char* nameOf(QORSaveResult result) {
  switch (result) {
    case QORSaveResult::Written: return "Written";
    case QORSaveResult::UnsupportedExtension: return "UnsupportedExtension";
    case QORSaveResult::WriteFailed: return "WriteFailed";
    case QORSaveResult::NoFile: return "NoFile";
  }
  // Reached only by a value that matches no case.
  return "?";
}

TEST(QORImageFile, SaveCheckedWritesEveryFormatAndReadsBack) {
  zftest::TempDir dir;
  // Four by two pixels, so swapped width and height would show up after reading back.
  const QORImage page = imageFromRows({"#..#", ".##."});
  for (const char* name : {"a.tif", "a.Tiff", "a.bmp", "a.PPM", "a.jpg", "a.Jpeg"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.file(name).string();
    EXPECT_STREQ(nameOf(qorSaveImageChecked(page, path)), "Written");
    QORImage back;
    // Loading goes by the same file name, so each spelling has to be recognised for reading as
    // well as for writing.
    ASSERT_TRUE(back.qorLoadImage(path));
    EXPECT_EQ(back.head.width, 4);
    EXPECT_EQ(back.head.height, 2);
  }
}

TEST(QORImageFile, SaveCheckedTellsFailuresApart) {
  zftest::TempDir dir;
  // A folder that already holds the target name makes opening it for writing fail, even though its
  // parent exists.
  std::filesystem::create_directory(dir.file("folder.bmp"));
  std::filesystem::create_directory(dir.file("folder.ppm"));
  std::filesystem::create_directory(dir.file("folder.jpg"));
  // /dev/full opens, then refuses every byte once the buffered bytes are flushed.
  const bool haveFull = std::filesystem::exists("/dev/full");
  // The links give the device a name with an extension, which is what selects the codec. Without
  // the device no links are made, and the loop below skips those rows.
  for (const char* ext : {"bmp", "ppm", "jpg", "tif"})
    if (haveFull) std::filesystem::create_symlink("/dev/full", dir.file(std::string("full.") + ext));
  const QORImage page = imageFromRows({"#.", ".#"});
  const struct {
    const char* name;
    const char* expected;
  } kCases[] = {
      {"a.png", "UnsupportedExtension"},
      {"a.TIf", "UnsupportedExtension"},  // only the listed spellings count
      {"no-extension", "UnsupportedExtension"},
      {"missing/a.bmp", "WriteFailed"},
      {"missing/a.ppm", "WriteFailed"},
      {"missing/a.jpg", "WriteFailed"},
      {"folder.bmp", "WriteFailed"},
      {"folder.ppm", "WriteFailed"},
      {"folder.jpg", "WriteFailed"},
      {"full.bmp", "WriteFailed"},
      {"full.ppm", "WriteFailed"},
      {"full.jpg", "WriteFailed"},
      {"full.tif", "WriteFailed"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (!haveFull && std::string(c.name).rfind("full.", 0) == 0) continue;
    // The result is checked inside the lambda while raisedBy watches for an exception, so each row
    // must both return its outcome and throw nothing.
    const RaisedError error = raisedBy([&] {
      EXPECT_STREQ(nameOf(qorSaveImageChecked(page, dir.file(c.name).string())), c.expected);
    });
    EXPECT_EQ(error.message, "");
  }
  // A refused extension must not leave an empty file, and a failed write must not create the
  // parent folder.
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

// Some failures arrive as exceptions and not as a result value: a TIFF that cannot be opened, and
// an image that has a header but no pixels. The helper has to let them through with the message
// unchanged.
TEST(QORImageFile, SaveCheckedPassesTheWritersExceptions) {
  zftest::TempDir dir;
  const QORImage page = imageFromRows({"#."});
  const struct {
    const char* name;
    QORImage image;
    std::string expected;
  } kCases[] = {
      {"missing/a.tif", page, "<QORTIFFImage::qorSaveImage()> Could not open for writing"},
      {"a.tif", QORImage(2, 2, 8), "QORImage:374: <QORIMage::qorGetSafeImageData()> Image Data is NULL!"},
      {"a.jpg", QORImage(2, 2, 8), "QORImage:374: <QORIMage::qorGetSafeImageData()> Image Data is NULL!"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(raisedBy([&] { qorSaveImageChecked(c.image, dir.file(c.name).string()); }).message,
              c.expected);
    // Pixels must be fetched before the file is opened, or a failed save would leave an empty file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file(c.name)));
  }
}

}  // namespace
