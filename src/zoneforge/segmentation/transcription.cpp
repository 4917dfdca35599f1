/*
 * Marks where the letters of a transcription stop joining, and derives texts and numbers from
 * those marks. markPaws writes a space between words and a caret between the pieces of one word,
 * and wordBoundaryList reads that text to number the separators. Take the boundary list before
 * caretsToSpaces, because afterwards the two kinds of separator look alike. No function here keeps
 * state between calls.
 */
#include "transcription.h"

namespace {

constexpr char16_t kSpace = u' ';
constexpr char16_t kCaret = u'^';

// The twelve letters that never connect to the letter after them.
constexpr char16_t kNonJoiningLetters[] = {
    0x0627, 0x0623, 0x0625, 0x0622, 0x062F, 0x0630,
    0x0631, 0x0632, 0x0648, 0x0624, 0x0629, 0x0649,
};

// kNone stands for the end of the text: outside every range.
constexpr char32_t kNone = 0xFFFFFFFF;

bool inArabicRange(char32_t c) { return c == u'.' || (c >= 0x0621 && c <= 0x0669); }

bool isDiacritic(char32_t c) { return c >= 0x064B && c <= 0x065E; }

bool isNeverJoining(char16_t c) { return c == u'.' || c == 0x0621 || (c >= 0x0660 && c <= 0x0669); }

bool isSeparator(char16_t c) { return c == kSpace || c == kCaret; }

bool isEdgeTrim(char16_t c) { return isSeparator(c) || c == u'\n' || c == u'\r'; }

}  // namespace

bool joinsToNext(char16_t current, char16_t next) {
  if (isNeverJoining(current) || isNeverJoining(next)) return false;
  for (char16_t letter : kNonJoiningLetters) {
    if (current == letter) return false;
  }
  return true;
}

std::u16string markPaws(std::u16string_view transcription) {
  std::u16string text(transcription);
  for (char16_t& c : text) {
    if (c == u'\t') c = kSpace;
  }

  std::u16string marked;
  // Each character brings at most one separator with it, so twice the length is enough.
  marked.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const char32_t next = i + 1 < text.size() ? text[i + 1] : kNone;
    marked.push_back(c);
    // A blank already standing between two Arabic letters becomes three here: one added after the
    // first letter, the blank itself and one added before the next letter. The second pass merges
    // them. The space added after a last Arabic character is trimmed.
    if (inArabicRange(c)) {
      if (!inArabicRange(next)) {
        marked.push_back(kSpace);
      } else if (!joinsToNext(c, static_cast<char16_t>(next)) && !isDiacritic(next)) {
        marked.push_back(kCaret);
      }
    } else if (inArabicRange(next)) {
      marked.push_back(kSpace);
    }
  }

  size_t begin = 0;
  size_t end = marked.size();
  while (begin < end && isEdgeTrim(marked[begin])) ++begin;
  while (end > begin && isEdgeTrim(marked[end - 1])) --end;

  std::u16string result;
  result.reserve(end - begin);
  size_t i = begin;
  while (i < end) {
    if (!isSeparator(marked[i])) {
      result.push_back(marked[i++]);
      continue;
    }
    size_t runEnd = i;
    bool hasSpace = false;
    while (runEnd < end && isSeparator(marked[runEnd])) {
      hasSpace = hasSpace || marked[runEnd] == kSpace;
      ++runEnd;
    }
    // A caret typed between two Arabic letters has a space on either side by now, so it ends up as
    // one word space; only runs of carets alone are copied.
    if (hasSpace) {
      result.push_back(kSpace);
    } else {
      result.append(marked, i, runEnd - i);
    }
    i = runEnd;
  }
  return result;
}

std::u16string caretsToSpaces(std::u16string_view text) {
  std::u16string result(text);
  for (char16_t& c : result) {
    if (c == kCaret) c = kSpace;
  }
  return result;
}

int countSpaces(std::u16string_view text) {
  int count = 0;
  for (char16_t c : text) {
    if (c == kSpace) ++count;
  }
  return count;
}

std::u16string wordBoundaryList(std::u16string_view marked) {
  std::u16string result;
  int separator = 0;
  for (char16_t c : marked) {
    if (!isSeparator(c)) continue;
    if (c == kSpace) {
      for (char digit : std::to_string(separator)) result.push_back(static_cast<char16_t>(digit));
      result.push_back(kSpace);
    }
    // Carets are counted too: in "a^b c^d e" the separators are numbered 0 to 3, the spaces are 1
    // and 3, and the result is "1 3 ".
    ++separator;
  }
  return result;
}

std::u16string normalizeSpaces(std::u16string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == kSpace) ++begin;
  while (end > begin && text[end - 1] == kSpace) --end;
  std::u16string result;
  result.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    if (text[i] == kSpace && result.back() == kSpace) continue;  // never first: begin is no space
    result.push_back(text[i]);
  }
  return result;
}
