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
};

}  // namespace

std::span<const ModeEntry> modeTable() { return kModes; }
