/*
 * Reads and writes whole files as line lists, leaving encoding and line ends to TextFileReader and
 * TextFileWriter.
 */
#include "pagefile/text_lines.h"

#include "pagefile/text_file.h"

std::vector<std::u16string> readTextLines(const std::u16string& path) {
  std::vector<std::u16string> lines;
  TextFileReader reader(path);
  std::u16string line;
  while (reader.readLine(line)) lines.push_back(line);
  return lines;
}

std::optional<std::u16string> firstLineOf(const std::u16string& path) {
  TextFileReader reader(path);
  if (!reader.isOpen()) return std::nullopt;
  std::u16string line;
  // The result can be ignored: line starts empty, which is also the answer for an empty file.
  reader.readLine(line);
  return line;
}

// Missing and empty files look alike here; firstLineOf tells them apart.
std::u16string readFirstLine(const std::u16string& path) { return firstLineOf(path).value_or(u""); }

void writeTextLines(const std::u16string& path, const std::vector<std::u16string>& lines) {
  TextFileWriter writer(path, kEncodingUtf8);
  for (const auto& line : lines) {
    writer.writeText(line);
    writer.writeLineEnd();
  }
  writer.close();
}
