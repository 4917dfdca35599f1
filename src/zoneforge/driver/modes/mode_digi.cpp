#include <iostream>

#include "driver/modes/modes.h"
#include "pagefile/path_text.h"
#include "pagefile/text_lines.h"
#include "texttools/word_classifiers.h"

// modeDigi prints the command that files word folder argument 2 under "DIGI" when its
// transcription holds a digit, and nothing otherwise.
int modeDigi(const CommandLine& args) {
  if (hasDigits(readFirstLine(wordFileOf(args[2])))) {
    std::cout << "move " << pathBytes(args[2]) << " DIGI\n" << std::flush;
  }
  return 0;
}
