#pragma once
// Transcription fixing of -fix: a corrected transcription written into one zone of a page file
// of the delivery tree.

#include <optional>
#include <string>
#include <string_view>

#include "pagefile/notices.h"

// TranscriptionName is what the name of a transcription file identifies.
struct TranscriptionName {
  int document = 0;
  int writer = 0;
  int page = 0;
  int zone = 0;
};

// parseTranscriptionName reads the four numbers of a transcription file's base name at their
// fixed places: characters 0..2 the document, 4..6 the writer, 8..12 the page, 14..17 the zone
// (034-012-00056-0007.txt). Document and writer stand in the opposite order to page file names.
// A name shorter than 18 code units, or a field that is not all ASCII digits, gives no value;
// the characters between and after the fields are not looked at.
std::optional<TranscriptionName> parseTranscriptionName(std::u16string_view baseName);

// FolderAndName is a path split at its last folder separator.
struct FolderAndName {
  std::u16string folder;  // up to and including the last '/' or '\', empty when there is none
  std::u16string name;    // the rest
};

// splitFolder splits a path at its last slash or backslash; both count as separators.
FolderAndName splitFolder(std::u16string_view path);

// pageFilePath returns root/DDD/WWW-DDD-PPPPP.xml for the page of a transcription file: the
// folder of the document (three digits), then writer, document and page numbers. The parts are
// joined with '/'; a root that already ends with a separator gets no second one.
std::u16string pageFilePath(std::u16string_view root, const TranscriptionName& name);

// FixResult is the outcome of fixZoneContents.
enum class FixResult {
  Fixed,          // at least one zone took the correction and the page file was rewritten
  IdNotFound,     // no text-line zone has the id, or the page file cannot be read; file untouched
  RewriteFailed,  // a zone matched but the page file could not be replaced; file untouched
};

// fixZoneContents sets the `contents` value of every text-line zone (yven_type
// "DL_TEXTLINEGT") of the page file named by `root` and `name` whose `id` is the zone number
// (7 matches "7" and "00007") to `correction`, stored as it is, without escaping. The page file
// is rewritten in place through replaceFileLines; on RewriteFailed, one line on `notices` says
// why. The other outcomes add nothing.
// Notes:
//   1. Only text-line zones match: a page line whose width equals the zone number does not.
//   2. The id is read as toInt reads it ("7a" is 7); one that does not begin with a number
//      ("None") matches no zone. It is looked up as ` id=`, so that "width" cannot stand in.
//   3. A matching zone without a `contents` attribute counts as fixed and stays without one.
//   4. As with every read and write cycle, the file gains one empty line at its end.
FixResult fixZoneContents(const std::u16string& correction, std::u16string_view root,
                          const TranscriptionName& name, Notices& notices);
