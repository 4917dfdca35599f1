#pragma once
// The metadata page writer of -meta: a page file made elsewhere turned into the delivery form.

#include <string>
#include <string_view>

#include "pagefile/notices.h"

// MetaSettings are the values -meta takes from the program's settings.
struct MetaSettings {
  std::string tablesFolder;      // the folder of Docs.csv and Writers.csv
  std::u16string labMarker;      // marks the producing laboratory's comment line
  std::u16string nsMarker;       // marks the root element line of the input
};

// kMakerComments replaces the laboratory's comment line: a CR LF, then three comment lines, each
// ending with CR LF (saying who adapted the format and when, who produced the metadata and the
// image, and the notice that restricts use and distribution).
extern const std::u16string_view kMakerComments;

// writeMetaPage copies the page file at `inputPath` to `outputPath` (UTF-8 with byte-order mark,
// CR LF), changing these lines; each test sees the line as changed by the ones before it:
//   1. A line holding "<DL_DOCUMENT" and the line after it (the page line, consumed) become one
//      line holding the document element with src (base name of the page's src), docTag,
//      NrOfPages, the lookupDocument text, docID and writerID from the input's name and the
//      lookupWriter text, then a CR LF, two tabs and the page element with yven_type, pageID,
//      dpi 300, depth Binary and the page's width and height.
//   2. A line holding the laboratory marker becomes kMakerComments.
//   3. A line holding the namespace marker becomes <YVEN version="1.0">.
//   4. At the first "Q:\GroundTruth\" of a line, that prefix and the 4 characters after it (the
//      document folder and its backslash) are deleted.
//   5. The first id="None" of a line becomes id="NNNNN", the zone counter from 00000 up.
// It returns false, creating no file, when the input's name does not hold three numbers
// (parsePageFileName), and adds the line "cannot read writer, document and page numbers from
// the file name <inputPath>" to `notices`; otherwise nothing is added. An unreadable input gives an output holding only the byte-order mark. The
// output may be the input itself: the input is read whole before the output is created.
bool writeMetaPage(const std::u16string& inputPath, const std::u16string& outputPath,
                   const MetaSettings& settings, Notices& notices);
