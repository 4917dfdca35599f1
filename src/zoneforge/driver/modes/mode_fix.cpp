#include <iostream>

#include "driver/modes/modes.h"
#include "driver/print_notices.h"
#include "pagefile/path_text.h"
#include "pagefile/text_lines.h"
#include "texttools/transcription_fix.h"

// modeFix writes the first line of the "word.txt" beside transcription file argument 2 into the
// zone that the transcription file's name identifies, in the page file under root folder
// argument 3. A name without the four numbers changes nothing and gives status -1. A missing
// "word.txt" changes nothing and gives status 1, rather than emptying the zone (an empty
// "word.txt" does empty it). A page file that cannot be replaced is left as it was: status 1.
int modeFix(const CommandLine& args) {
  const FolderAndName parts = splitFolder(args[2]);
  const auto name = parseTranscriptionName(parts.name);
  if (!name) {
    std::cerr << "cannot read document, writer, page and zone numbers from the file name "
              << pathBytes(args[2]) << "\n";
    return -1;
  }
  const std::u16string wordFile = parts.folder + u"word.txt";
  const auto correction = firstLineOf(wordFile);
  if (!correction) {
    std::cerr << "cannot read the correction " << pathBytes(wordFile) << "\n";
    return 1;
  }
  Notices notices;
  const FixResult result = fixZoneContents(*correction, args[3], *name, notices);
  printNotices(notices);
  switch (result) {
    case FixResult::Fixed:
      return 0;
    case FixResult::IdNotFound:
      std::cout << "cannot find id : " << pathBytes(args[2]) << "\n" << std::flush;
      return 0;
    case FixResult::RewriteFailed:
      break;
  }
  return 1;
}
