/*
 * Tests the text of a word for punctuation and for digits, one code unit at a time and ending at
 * the first hit, so that empty text gives false, and builds the path of a word folder's
 * transcription file.
 */
#include "word_classifiers.h"

namespace {

// The punctuation set in the order the classifier has always listed it.
constexpr char16_t kPunctuation[] = {
    u'!', u'@', u'#', u'$', u'%', u'^', u'&', u'*', u'(', u')', u'`',  u'~', u'{', u'}', u'[', u']',
    u':', 0x201D, u'"', u';', u'\'', u'<', u'?', u'>', u',', u'.', u'/', u'|', u'-', u'=', u'_', u'+',
};

bool isPunctuation(char16_t c) {
  for (char16_t p : kPunctuation) {
    if (p == c) return true;
  }
  return false;
}

bool isDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= 0x0660 && c <= 0x0669); }

}  // namespace

bool hasPunctuation(std::u16string_view text) {
  for (char16_t c : text) {
    if (isPunctuation(c)) return true;
  }
  return false;
}

bool hasDigits(std::u16string_view text) {
  for (char16_t c : text) {
    if (isDigit(c)) return true;
  }
  return false;
}

std::u16string wordFileOf(const std::u16string& folder) { return folder + u"/word.txt"; }
