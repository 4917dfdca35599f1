/*
 * Carries a corrected transcription into one page file. parseTranscriptionName turns a file name
 * into four numbers; pageFilePath builds the path of the page file from three of them, and
 * fixZoneContents picks the zones by the fourth. The page is changed in memory as a list of lines
 * and goes back to disk only after a zone has matched.
 */
#include "transcription_fix.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "pagefile/attributes.h"
#include "pagefile/int_readers.h"
#include "pagefile/page_document.h"
#include "pagefile/replace_file.h"
#include "pagefile/text_lines.h"
#include "pagefile/zone_attributes.h"

namespace {

bool isSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// field reads the digits at [start, start + length) of the name.
std::optional<int> field(std::u16string_view name, size_t start, size_t length) {
  // substr throws when start lies past the end; the caller's length check prevents that, since the
  // last field ends at 14 + 4 = 18.
  const std::u16string_view digits = name.substr(start, length);
  // parseWholeNumber would also take blanks and a sign, so "-12" has to be refused here.
  if (!isDigitRun(digits)) return std::nullopt;
  return parseWholeNumber(digits);
}

}  // namespace

std::optional<TranscriptionName> parseTranscriptionName(std::u16string_view baseName) {
  if (baseName.size() < 18) return std::nullopt;
  const auto document = field(baseName, 0, 3);
  const auto writer = field(baseName, 4, 3);
  const auto page = field(baseName, 8, 5);
  const auto zone = field(baseName, 14, 4);
  if (!document || !writer || !page || !zone) return std::nullopt;
  return TranscriptionName{*document, *writer, *page, *zone};
}

FolderAndName splitFolder(std::u16string_view path) {
  size_t cut = path.size();
  while (cut > 0 && !isSeparator(path[cut - 1])) --cut;
  return {std::u16string(path.substr(0, cut)), std::u16string(path.substr(cut))};
}

std::u16string pageFilePath(std::u16string_view root, const TranscriptionName& name) {
  // Four ints of up to 11 characters, 7 fixed characters and the terminator make 52, so the text
  // always fits.
  char relative[64];
  std::snprintf(relative, sizeof relative, "%03d/%03d-%03d-%05d.xml", name.document, name.writer,
                name.document, name.page);
  std::u16string path(root);
  if (path.empty() || !isSeparator(path.back())) path += u'/';
  return path + widen(relative);
}

FixResult fixZoneContents(const std::u16string& correction, std::u16string_view root,
                          const TranscriptionName& name, Notices& notices) {
  const std::u16string pagePath = pageFilePath(root, name);
  // A readable file gives at least one (empty) line, so no lines means an unreadable page file.
  // It is left alone: writing it back would empty it.
  std::vector<std::u16string> lines = readTextLines(pagePath);
  if (lines.empty()) return FixResult::IdNotFound;

  bool matched = false;
  for (auto& line : lines) {
    if (!isTextLineZone(line)) continue;
    // An id without a number reads as -1, which no zone number parsed from digits can equal.
    if (toInt(narrow(getAttribute(line, kIdExact))) != name.zone) continue;
    setAttribute(line, kContents, correction, false);
    matched = true;
  }
  if (!matched) return FixResult::IdNotFound;

  std::string failure = replaceFileLines(pagePath, lines);
  if (failure.empty()) return FixResult::Fixed;
  notices.add(std::move(failure));
  return FixResult::RewriteFailed;
}
