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
};

}  // namespace

std::span<const ModeEntry> modeTable() { return kModes; }
