// Fuzz target: the BMP reader on arbitrary bytes.

#include <cstddef>
#include <cstdint>

#include "QORBMPImage.h"
#include "QORException.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInputFile file(data, size, "bmp");
  QORImage image;
  try {
    qorLoadBMPFile(file.path(), image);
  } catch (const QORException&) {
    // A refused file is an expected outcome.
  }
  return 0;
}
