#include "driver/finish_output.h"

#include "pagefile/text_lines.h"

void finishTemporaryOutput(const std::u16string& temporaryPath, const std::u16string& outputPath) {
  // An unreadable temporary file counts as empty: the output gets only its byte-order mark.
  writeTextLines(outputPath, readTextLines(temporaryPath));
}
