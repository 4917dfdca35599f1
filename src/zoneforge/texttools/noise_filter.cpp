/*
 * Filters a transcription text: filterNoise drops instruction lines, looks for noise in the rest
 * and writes what cleanLine leaves of them.
 */
#include "noise_filter.h"

#include <vector>

#include "pagefile/text_lines.h"

bool isNoise(char16_t unit) {
  return !(unit <= 0x007F || (unit >= 0x0600 && unit <= 0x06FF) || unit == 0x2013);
}

std::u16string cleanLine(std::u16string_view line) {
  std::u16string cleaned;
  cleaned.reserve(line.size());
  for (char16_t c : line) {
    // Noise leaves no gap: "a", U+00A0, "b" becomes "ab".
    if (isNoise(c)) continue;
    if (c == u'\t') {
      cleaned += u' ';
    } else if (c == u'"') {
      cleaned += u"''";
    } else {
      cleaned += c;
    }
  }
  return cleaned;
}

NoiseReport filterNoise(const std::u16string& inputPath, const std::u16string& outputPath) {
  NoiseReport report;
  std::vector<std::u16string> kept;
  for (const auto& line : readTextLines(inputPath)) {
    if (line.find(u"DO NOT TRANSCRIBE") != std::u16string::npos ||
        line.find(u"ANYTHING ON THIS LINE") != std::u16string::npos ||
        line.find(u".DOC") != std::u16string::npos) {
      continue;
    }
    // The raw line has to be scanned, since cleanLine removes the very characters looked for; the
    // first one found settles the flag for the whole file.
    for (char16_t c : line) {
      if (isNoise(c)) {
        report.noiseFound = true;
        break;
      }
    }
    kept.push_back(cleanLine(line));
  }
  writeTextLines(outputPath, kept);
  report.linesWritten = static_cast<int>(kept.size());
  return report;
}
