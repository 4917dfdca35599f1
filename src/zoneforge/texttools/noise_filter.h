#pragma once
// The noise filter of -filter: drops instruction lines from a transcription text and removes
// characters that do not belong in an Arabic transcription.

#include <string>
#include <string_view>

// isNoise tells whether a code unit lies outside the characters a transcription may hold:
// ASCII (U+0000..U+007F), the Arabic block (U+0600..U+06FF) and the en dash (U+2013).
// Each half of a surrogate pair is noise on its own.
bool isNoise(char16_t unit);

// cleanLine returns the line without its noise, with every tab turned into a blank and every
// double quote into two apostrophes. Tabs and double quotes are not noise.
std::u16string cleanLine(std::u16string_view line);

// NoiseReport is what filterNoise did: the number of lines written and whether a kept line held
// noise (dropped instruction lines never count).
struct NoiseReport {
  int linesWritten = 0;
  bool noiseFound = false;
};

// filterNoise reads the text at `inputPath`, drops every line that holds "DO NOT TRANSCRIBE",
// "ANYTHING ON THIS LINE" or ".DOC" (case-sensitive), cleans the others with cleanLine and
// writes them to `outputPath` (UTF-8 with byte-order mark, CR LF). An unreadable input reads
// as empty, so the output then holds only the byte-order mark.
NoiseReport filterNoise(const std::u16string& inputPath, const std::u16string& outputPath);
