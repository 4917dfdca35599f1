#include "word_order.h"

#include <vector>

#include "pagefile/text_lines.h"

namespace {

bool isSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

bool isArabicWord(std::u16string_view word) {
  for (char16_t c : word) {
    if (!((c >= 0x0621 && c <= 0x0669) || c == u'.')) return false;
  }
  return true;
}

std::u16string reverseNonArabic(std::u16string_view line) {
  // Words are taken as a stream extraction takes them: an extraction that reaches the end of
  // the line ends the loop after its word is placed, and an extraction that finds no word
  // (only white space left) yields the empty word, which counts as Arabic.
  std::vector<std::u16string_view> words;
  size_t pos = 0;
  for (;;) {
    while (pos < line.size() && isSpace(line[pos])) ++pos;
    if (pos == line.size()) {
      words.push_back({});
      break;
    }
    const size_t start = pos;
    while (pos < line.size() && !isSpace(line[pos])) ++pos;
    words.push_back(line.substr(start, pos - start));
    if (pos == line.size()) break;
  }

  // Arabic words keep their order at the back; the others are prepended, so they end up in
  // reverse order at the front.
  std::u16string front;
  std::u16string back;
  for (auto it = words.rbegin(); it != words.rend(); ++it) {
    if (isArabicWord(*it)) continue;
    front += u' ';
    front += *it;
    front += u' ';
  }
  for (const auto& word : words) {
    if (!isArabicWord(word)) continue;
    back += u' ';
    back += word;
    back += u' ';
  }
  return front + back;
}

int reverseWordOrder(const std::u16string& inputPath, const std::u16string& outputPath) {
  std::vector<std::u16string> lines = readTextLines(inputPath);
  for (auto& line : lines) line = reverseNonArabic(line);
  writeTextLines(outputPath, lines);
  return static_cast<int>(lines.size());
}
