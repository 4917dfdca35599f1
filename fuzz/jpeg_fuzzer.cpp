// Fuzz target: the JPEG reader on arbitrary bytes; a file that loads is written back.

#include <cstddef>
#include <cstdint>

#include "QORException.h"
#include "QORJPEG.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInputFile file(data, size, "jpg");
  QORImage image;
  if (qorLoadJPEGFile(file.path(), image)) qorSaveJPEGFile(file.path(), image);
  return 0;
}
