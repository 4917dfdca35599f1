#pragma once
// Loading and saving the images of zonecut's commands.

#include <string>

#include "QORImage.h"

// kBinarizeThreshold: the gray values below it are the ink of "-box" and "-poly".
constexpr int32_t kBinarizeThreshold = 128;

// loadCutterImage loads the image file at `path` (its bytes as given) by its extension. A file
// that cannot be read gives an image of width 0; reader exceptions pass to the caller.
QORImage loadCutterImage(const std::string& path);

// loadBinarizedPage loads the page at `path` and binarizes it at kBinarizeThreshold (8-bit, 0
// for ink, 255 elsewhere), as "-poly" reads its page; "-box" labels the same ink through
// qorVisitPageComponents without this 8-bit copy. An unreadable file gives an
// image without data, in which the component search finds nothing.
QORImage loadBinarizedPage(const std::string& path);

// saveCutterImage writes `image` to `path` in the format its extension names. An extension the
// library does not write, or a path that afterwards is not a file open for writing (nothing
// written, a folder, a write-protected file), stops the command with "error writing image
// <path>"; the library's own exceptions pass to the caller.
void saveCutterImage(const QORImage& image, const std::string& path);
