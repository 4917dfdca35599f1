#include <iostream>

#include "driver/modes/modes.h"
#include "pagetools/merge_transcription.h"

// modeMerge fills the zones of page file argument 3 with the lines of text file argument 2 and
// writes the page to argument 4.
int modeMerge(const CommandLine& args) {
  mergeTranscription(args[2], args[3], args[4], std::cout);
  return 0;
}
