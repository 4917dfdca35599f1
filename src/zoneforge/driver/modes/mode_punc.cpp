#include <iostream>

#include "driver/modes/modes.h"
#include "pagefile/path_text.h"
#include "pagefile/text_lines.h"
#include "texttools/word_classifiers.h"

// modePunc prints the command that files word folder argument 2 under "punc" when its
// transcription holds punctuation, otherwise under "nonp".
int modePunc(const CommandLine& args) {
  const bool punctuated = hasPunctuation(readFirstLine(wordFileOf(args[2])));
  std::cout << "move " << pathBytes(args[2]) << (punctuated ? " punc" : " nonp") << "\n"
            << std::flush;
  return 0;
}
