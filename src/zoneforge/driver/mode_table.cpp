#include "driver/mode_table.h"

#include "driver/modes/modes.h"

namespace {

// Minimum positions: program path and mode, then the mode's required arguments. The optional
// arguments (-splitword's order, -bin's and -niblack's threshold) are not counted. -textline and
// -verify check their positions themselves.
constexpr ModeEntry kModes[] = {
    {u"-paw", 5, ArgumentCheck::Alignment, modePaw},
    {u"-word", 5, ArgumentCheck::Alignment, modeWord},
    {u"-solopaw", 5, ArgumentCheck::Alignment, modeSolopaw},
    {u"-updatepaw", 5, ArgumentCheck::Alignment, modeUpdatepaw},
    {u"-segword", 5, ArgumentCheck::Alignment, modeSegword},
    {u"-splitword", 5, ArgumentCheck::Alignment, modeSplitword},
    {u"-shrink", 5, ArgumentCheck::None, modeShrink},
    {u"-refine", 5, ArgumentCheck::None, modeRefine},
    {u"-textline", 0, ArgumentCheck::None, modeTextline},
    {u"-render", 5, ArgumentCheck::None, modeRender},
    {u"-meta", 4, ArgumentCheck::None, modeMeta},
    {u"-merge", 5, ArgumentCheck::None, modeMerge},
    {u"-verify", 0, ArgumentCheck::None, modeVerify},
    {u"-bin", 4, ArgumentCheck::None, modeBin},
    {u"-niblack", 4, ArgumentCheck::None, modeNiblack},
    {u"-keepline", 4, ArgumentCheck::None, modeKeepline},
    {u"-filter", 4, ArgumentCheck::None, modeFilter},
    {u"-fix", 4, ArgumentCheck::None, modeFix},
    {u"-replace", 4, ArgumentCheck::None, modeReplace},
    {u"-punc", 3, ArgumentCheck::None, modePunc},
    {u"-digi", 3, ArgumentCheck::None, modeDigi},
    {u"-reverse", 4, ArgumentCheck::None, modeReverse},
    {u"-shift", 6, ArgumentCheck::None, modeShift},
    {u"-indic", 4, ArgumentCheck::None, modeIndic},
    {u"-topagexml", 5, ArgumentCheck::None, modeTopagexml,
     {"PAGE-XML", "PAGEIMAGE PAGEFILE OUTPUT.xml",
      "export a page file as a PAGE-XML document (2019-07-15 schema)",
      "Writes one TextRegion holding a TextLine per text line in the page file's order, each\n"
      "with its rectangle, a baseline found from the ink of the page image and its whole text;\n"
      "word zones (-word, -splitword) become Word elements, PAW cuts (-paw) Word and Glyph\n"
      "elements. The image gives the page size; the page file's src names the image.\n"
      "Example: zoneforge -topagexml page.tif 5b-words.xml page.page.xml"}},
    {u"-frompagexml", 4, ArgumentCheck::None, modeFrompagexml,
     {"PAGE-XML", "PAGEXML OUTPUT.xml",
      "import a PAGE-XML document as a new page file",
      "Reads PAGE documents of the 2013, 2017, 2018 and 2019 schemas and writes a page file as\n"
      "-textline does (namespace from ZONEFORGE_XMLNS), one text-line zone per TextLine in the\n"
      "document's reading order, with the line's box and its first TextEquiv as contents. A\n"
      "file that is not a PAGE document is refused with a message, status 1 and no output.\n"
      "Example: zoneforge -frompagexml export.xml lines.xml"}},
    {u"-pawcc", 5, ArgumentCheck::Alignment, modePawcc,
     {"Alignment", "PAGEIMAGE INPUT.xml OUTPUT.xml",
      "PAW and word cuts placed by aligning the PAWs with the line's ink groups",
      "Like -paw (offsets, contents, woffsets; zones reaching the page edge copied with a\n"
      "warning), but each cut is placed by aligning the transcription's PAWs with the\n"
      "connected components of the line (main bodies with their dots and marks), so that it\n"
      "falls in the blank gap between two PAWs. Adds alignscore (0 to 1) after woffsets.\n"
      "Zones that cannot be aligned (no ink, no text) get the -paw cuts and a line on\n"
      "standard error; zones scoring below ZONEFORGE_ALIGN_THRESHOLD (default 0.5) are named\n"
      "on standard error for review. Writes temp.xml in the working folder first.\n"
      "Example: zoneforge -pawcc page.tif lines.xml pawcuts.xml"}},
    {u"-segwordcc", 5, ArgumentCheck::Alignment, modeSegwordcc,
     {"Alignment", "PAGEIMAGE INPUT.xml OUTPUT.xml",
      "word cuts placed by aligning the words' PAWs with the line's ink groups",
      "Like -segword (offsets, contents, status), but the word cuts come from aligning the\n"
      "PAWs of the words with the connected components of the line. Adds alignscore (0 to 1)\n"
      "after status. Zones that cannot be aligned get the -segword cuts and a line on\n"
      "standard error; zones scoring below ZONEFORGE_ALIGN_THRESHOLD (default 0.5) are named\n"
      "on standard error. Writes temp.xml in the working folder first.\n"
      "Example: zoneforge -segwordcc page.tif lines.xml wordcuts.xml"}},
};

}  // namespace

std::span<const ModeEntry> modeTable() { return kModes; }
