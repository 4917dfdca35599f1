#pragma once
// JPEG files read and written through libjpeg.

#include <string>

#include "QORImage.h"

// qorLoadJPEGFile decodes the JPEG file `path` into `image`: one component gives an 8-bit gray
// image, three components a 24-bit red, green, blue image; any other count (CMYK, YCCK) is
// refused (false). Sets width, height, bytesPerRow, channels and bitsPerPixel; resolutions and
// imageKind are left as they were.
// Returns false, printing nothing, when the file does not open or libjpeg reports an error;
// libjpeg's warnings (for example a premature end of data, which it pads) still print on
// standard error and the file loads. A file whose decoding claims more than 64 MiB and more
// than 1024 times its own size, or whose pixels exceed 1 GiB, is refused (false) before the
// pixels are allocated; the claim is the pixels plus, for a progressive or other multi-scan
// file, the coefficients of the whole picture (2 bytes per sample) that libjpeg holds.
bool qorLoadJPEGFile(const std::string& path, QORImage& image);

// qorSaveJPEGFile writes `image` to `path` at quality 95: 8-bit images as gray, 1-bit images
// widened to 0 and 255 and written as gray, 24-bit images as colour. An image without buffer raises
// code 5; an image of zero width or height writes nothing. Returns true when the file was
// written completely; a file that cannot be created or a libjpeg error gives false without a
// message.
bool qorSaveJPEGFile(const std::string& path, const QORImage& image);
