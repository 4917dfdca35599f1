// Fuzz target: the PPM reader on arbitrary bytes.

#include <cstddef>
#include <cstdint>

#include "QORException.h"
#include "QORPPM.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInputFile file(data, size, "ppm");
  QORImage image;
  try {
    qorLoadPPMFile(file.path(), image);
  } catch (const QORException&) {
    // A refused file is an expected outcome.
  }
  return 0;
}
