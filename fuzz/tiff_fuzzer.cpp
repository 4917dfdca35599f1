// Fuzz target: the TIFF reader on arbitrary bytes, read from memory, up to three pages; the first
// page that loads is written back to a file.

#include <tiffio.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "QORException.h"
#include "QORTIFFImage.h"
#include "fuzz_input_file.h"

namespace {

// MemoryFile is the read-only byte source behind a TIFF client handle.
struct MemoryFile {
  const uint8_t* data;
  size_t size;
  size_t position;
};

tmsize_t readBytes(thandle_t handle, void* buffer, tmsize_t length) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (length <= 0 || file->position >= file->size) return 0;
  const size_t n = std::min(static_cast<size_t>(length), file->size - file->position);
  std::memcpy(buffer, file->data + file->position, n);
  file->position += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t writeBytes(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  uint64_t base = 0;
  if (whence == SEEK_CUR) base = file->position;
  if (whence == SEEK_END) base = file->size;
  const uint64_t target = base + offset;
  if (target < base) return static_cast<toff_t>(-1);
  file->position = static_cast<size_t>(std::min<uint64_t>(target, SIZE_MAX));
  return file->position;
}

int closeFile(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }
int mapFile(thandle_t, void**, toff_t*) { return 0; }
void unmapFile(thandle_t, void*, toff_t) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The harness keeps libtiff quiet; the library itself leaves libtiff's handlers installed.
  TIFFSetWarningHandler(nullptr);
  TIFFSetErrorHandler(nullptr);
  MemoryFile memory{data, size, 0};
  TIFF* tiff = TIFFClientOpen("fuzz", "rm", &memory, readBytes, writeBytes, seekTo, closeFile,
                              sizeOf, mapFile, unmapFile);
  if (!tiff) return 0;
  QORImage first;
  for (int i = 0; i < 3; ++i) {
    try {
      QORImage page = QORTIFFImage::qorLoadImage(tiff, i == 0 ? 1 : 2);
      if (!first.qorHasImageData() && page.qorHasImageData()) first = std::move(page);
    } catch (const QORException&) {
      break;  // a refused page, or no further page
    }
  }
  TIFFClose(tiff);
  if (first.qorHasImageData()) {
    FuzzInputFile out(nullptr, 0, "tif");
    try {
      qorSaveTIFFFile(out.path(), first);
    } catch (const QORException&) {
    }
  }
  return 0;
}
