// Fuzz target: -replace on arbitrary bytes. The first byte splits the rest in two: its value
// out of 256 is the share that is the rule file, the remainder is the transcription the rules
// are applied to; the result is written to a third file.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_input_file.h"
#include "pagefile/path_text.h"
#include "texttools/text_replace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t rest = size - 1;
  const size_t ruleBytes = rest * data[0] / 256;
  const FuzzInputFile rules(data + 1, ruleBytes, "ini");
  const FuzzInputFile text(data + 1 + ruleBytes, rest - ruleBytes, "txt");
  const FuzzInputFile output(nullptr, 0, "out.txt");
  std::ostringstream messages;
  replaceText(decodeArgument(rules.path()), decodeArgument(text.path()),
              decodeArgument(output.path()), messages);
  return 0;
}
