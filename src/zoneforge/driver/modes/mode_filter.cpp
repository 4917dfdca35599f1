#include <iostream>

#include "driver/modes/modes.h"
#include "pagefile/path_text.h"
#include "texttools/noise_filter.h"

// modeFilter cleans text file argument 2 into argument 3 and prints the input name, the number
// of lines written and the verdict.
int modeFilter(const CommandLine& args) {
  std::cout << pathBytes(args[2]) << " : " << std::flush;
  const NoiseReport report = filterNoise(args[2], args[3]);
  std::cout << report.linesWritten << "\n"
            << (report.noiseFound ? "Noisy characters cleaned" : "Found no noise") << "\n"
            << std::flush;
  return 0;
}
