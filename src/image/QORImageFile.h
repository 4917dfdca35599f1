#pragma once
// QORImageFile: image files chosen by extension, over the four codecs.
//
// Every codec offers the same two entry points (QORImageReader, QORImageWriter), and the
// extension table of QORImageFile.cpp is the only place that knows the four codecs. The file
// operations declared with the class (QORImage(path), qorLoadImage, qorSaveImage) are defined
// there too, so QORImage.cpp itself knows no file format.

#include <string>

#include "QORImage.h"

// QORImageReader reads the file at `path` into `image` and returns true when the image holds a
// buffer afterwards. QORImageWriter writes `image` to `path` and returns true when the file was
// made and every byte reached it. Both may raise QORException.
using QORImageReader = bool (*)(const std::string& path, QORImage& image);
using QORImageWriter = bool (*)(const std::string& path, const QORImage& image);

// QORSaveResult is the outcome of qorSaveImageChecked.
enum class QORSaveResult {
  Written,               // the writer succeeded and `path` is a file that can be read and written
  UnsupportedExtension,  // no codec for the extension: nothing was written, no file was made
  WriteFailed,           // the writer reported a failure (file not made, or short)
  NoFile,                // the writer reported success, but `path` is not a readable, writable file
};

// qorSaveImageChecked writes `image` to `path` as qorSaveImage does and checks the result, so
// that callers need not look for the file themselves. The writers' exceptions pass to the
// caller (a TIFF that cannot be created raises code 1, an image without buffer code 5).
QORSaveResult qorSaveImageChecked(const QORImage& image, const std::string& path);
