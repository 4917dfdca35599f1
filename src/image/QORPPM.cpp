#include "QORPPM.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "QORImageConverter.h"

namespace {

// FileCloser closes a FILE when it goes out of scope.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// scanInt reads a decimal integer as "%d" does: blanks skipped, optional sign, digits. It
// returns false when no digit follows; a value beyond the int range becomes INT_MAX (or
// INT_MIN), which every size check refuses.
bool scanInt(const char*& p, int& value) {
  while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  long long v = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    if (v <= INT_MAX) v = v * 10 + (*p - '0');
    ++p;
  }
  if (negative) v = -v;
  value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
  return true;
}

// readLine reads one line of at most 255 characters; an unreadable line reads as empty.
void readLine(std::FILE* file, char (&line)[256]) {
  if (std::fgets(line, sizeof line, file) == nullptr) line[0] = '\0';
}

bool notPPM() {
  std::fputs("Format is not PPM\n", stdout);
  return false;
}

// kSlackBytes lets a truncated file of a small picture still load, zero-filled.
constexpr int64_t kSlackBytes = 65536;

}  // namespace

// Reading notes:
//   1. Missing numbers count as 0; a width or height of 0 or below is refused.
//   2. The pixel bytes the file does not provide are 0 (black). A size beyond twice the bytes
//      left in the file plus 64 KiB, or beyond the image buffer bound, is refused before any
//      allocation, so a short hostile header cannot claim a huge buffer.
bool qorLoadPPMFile(const std::string& path, QORImage& image) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  char line[256];
  readLine(file.get(), line);
  if (std::strncmp(line, "P6", 2) != 0) return notPPM();
  do {
    readLine(file.get(), line);
  } while (line[0] == '#');
  int width = 0;
  int height = 0;
  const char* p = line;
  if (scanInt(p, width)) scanInt(p, height);
  readLine(file.get(), line);
  int maxValue = 0;
  p = line;
  scanInt(p, maxValue);
  if (maxValue > 255) return notPPM();
  if (width <= 0 || height <= 0) return notPPM();

  if (int64_t{width} * 3 > INT32_MAX) return notPPM();
  const int64_t bytes = int64_t{width} * 3 * height;
  const long here = std::ftell(file.get());
  std::fseek(file.get(), 0, SEEK_END);
  const long end = std::ftell(file.get());
  std::fseek(file.get(), here, SEEK_SET);
  const int64_t left = here >= 0 && end >= here ? end - here : 0;
  if (bytes > QORImage::kQORMaxImageBytes || bytes > 2 * left + kSlackBytes)
    return notPPM();
  std::unique_ptr<uint8_t[]> buffer = QORImage::qorAllocateBuffer(bytes);
  if (!buffer) return notPPM();
  const size_t got = std::fread(buffer.get(), 1, static_cast<size_t>(bytes), file.get());
  std::memset(buffer.get() + got, 0, static_cast<size_t>(bytes) - got);
  file.reset();

  image.head.height = height;
  image.head.channels = 3;
  image.head.imageKind = QORImageKind::Colour;
  image.head.width = width;
  image.head.bytesPerRow = 3 * width;
  image.head.bitsPerPixel = 24;
  // New pixels: the cached answer no longer holds.
  image.head.binaryState = QORBinaryState::Unknown;
  image.qorSetImageData(std::move(buffer));
  return true;
}

bool qorSavePPMFile(const std::string& path, const QORImage& image) {
  const QORImage converted =
      image.head.bitsPerPixel == 24 ? QORImage() : QORImageConverter::qorConvertImage(image, QORImageKind::Colour);
  const QORImage& colour = image.head.bitsPerPixel == 24 ? image : converted;
  // A colour image without buffer has no pixels to write: no file is made.
  if (!colour.qorHasImageData()) return false;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  bool complete =
      std::fprintf(file.get(), "P6\n%d %d\n255\n", colour.head.width, colour.head.height) > 0;
  const int64_t rowBytes = int64_t{colour.head.width} * 3;
  for (int32_t y = 0; y < colour.head.height && rowBytes > 0 && complete; ++y)
    complete = std::fwrite(colour.qorGetImageData() + int64_t{y} * colour.head.bytesPerRow, 1,
                           static_cast<size_t>(rowBytes),
                           file.get()) == static_cast<size_t>(rowBytes);
  return std::fclose(file.release()) == 0 && complete;
}
