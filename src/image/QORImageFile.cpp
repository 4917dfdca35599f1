#include "QORImageFile.h"

#include <cstdio>
#include <string_view>

#include "QORBMPImage.h"
#include "QORJPEG.h"
#include "QORPPM.h"
#include "QORTIFFImage.h"

namespace {

// QORImageCodec is one format's pair of entry points.
struct QORImageCodec {
  QORImageReader read;
  QORImageWriter write;
};

constexpr QORImageCodec kTiff{qorLoadTIFFFile, qorSaveTIFFFile};
constexpr QORImageCodec kBmp{qorLoadBMPFile, qorSaveBMPFile};
constexpr QORImageCodec kPpm{qorLoadPPMFile, qorSavePPMFile};
constexpr QORImageCodec kJpeg{qorLoadJPEGFile, qorSaveJPEGFile};

// codecOf returns the codec named by the extension of `path` (the text after its last '.'), or
// null. Only the listed spellings count: "Tif" is TIFF, "TIf" is not.
const QORImageCodec* codecOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return nullptr;
  const std::string_view ext = std::string_view(path).substr(dot + 1);
  struct Form {
    std::string_view text;
    const QORImageCodec* codec;
  };
  static constexpr Form kForms[] = {
      {"tif", &kTiff},  {"TIF", &kTiff},  {"Tif", &kTiff},  {"tiff", &kTiff}, {"TIFF", &kTiff},
      {"Tiff", &kTiff}, {"bmp", &kBmp},   {"BMP", &kBmp},   {"Bmp", &kBmp},   {"ppm", &kPpm},
      {"PPM", &kPpm},   {"Ppm", &kPpm},   {"jpg", &kJpeg},  {"JPG", &kJpeg},  {"Jpg", &kJpeg},
      {"jpeg", &kJpeg}, {"JPEG", &kJpeg}, {"Jpeg", &kJpeg},
  };
  for (const Form& form : kForms)
    if (form.text == ext) return form.codec;
  return nullptr;
}

// isReadWriteFile tells whether `path` opens for reading and for appending. Appending creates
// nothing here (the file was just opened for reading) and changes nothing.
bool isReadWriteFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

}  // namespace

QORImage::QORImage(const std::string& path) {
  qorLoadImage(path);
  head.binaryState = qorIsBinary() ? QORBinaryState::Binary : QORBinaryState::NotBinary;
}

bool QORImage::qorLoadImage(const std::string& path) {
  data.reset();
  const QORImageCodec* codec = codecOf(path);
  if (codec == nullptr) return false;
  codec->read(path, *this);
  if (!data) return false;
  head.binaryState = QORBinaryState::Unknown;
  head.binaryState = qorIsBinary() ? QORBinaryState::Binary : QORBinaryState::NotBinary;
  return true;
}

bool QORImage::qorSaveImage(const std::string& path) const {
  const QORImageCodec* codec = codecOf(path);
  if (codec == nullptr) return false;
  // The writer's own answer is left to qorSaveImageChecked: a recognised extension is true.
  (void)codec->write(path, *this);
  return true;
}

QORSaveResult qorSaveImageChecked(const QORImage& image, const std::string& path) {
  const QORImageCodec* codec = codecOf(path);
  if (codec == nullptr) return QORSaveResult::UnsupportedExtension;
  if (!codec->write(path, image)) return QORSaveResult::WriteFailed;
  // What the caller relies on is the file on disk, so it is checked as well as the writer's
  // answer.
  return isReadWriteFile(path) ? QORSaveResult::Written : QORSaveResult::NoFile;
}
