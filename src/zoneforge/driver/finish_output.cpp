#include "driver/finish_output.h"

#include <vector>

#include "pagefile/text_file.h"

void finishTemporaryOutput(const std::u16string& temporaryPath, const std::u16string& outputPath) {
  std::vector<std::u16string> lines;
  {
    // An unreadable temporary file counts as empty: the output gets only its byte-order mark.
    TextFileReader in(temporaryPath);
    std::u16string line;
    while (in.readLine(line)) lines.push_back(line);
  }
  TextFileWriter out(outputPath, kEncodingUtf8);
  for (const std::u16string& line : lines) {
    out.writeText(line);
    out.writeLineEnd();
  }
  out.close();
}
