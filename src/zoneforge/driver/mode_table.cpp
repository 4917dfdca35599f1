/*
 * Binds the mode names of the command line to the functions that run them, together with the
 * argument checks and help text for each, as constant data. dispatch() receives the table as a
 * span, looks for the row whose name equals position 1, applies the row's minimum count, then its
 * check, and only then calls the function through the stored pointer. The help paths print from
 * the same rows without running a mode. Rows are filled by position, not by field name, so values
 * must follow the order of ModeEntry and, in the inner braces, ModeHelp.
 */
#include "driver/mode_table.h"

#include "driver/modes/modes.h"

namespace {

// Group headings of the usage text, in the order the modes are listed there.
constexpr std::string_view kAlignment = "Aligning transcriptions with line images";
// The heading of two rows, -word and -splitword, which do not stand together in the table:
// membership comes from the first value of a row's inner braces, not from its place. Both demand 5
// positions because their check is Alignment, which reads positions 2, 3 and 4 without a bounds
// test; a lower minimum would let it index past the vector. For -splitword the reading order is
// position 5, so a call with it has 6 positions and one without has 5, and both pass the count.
// The mode has to look at count() before reading position 5.
constexpr std::string_view kWords = "Cutting lines into words";
// Stands over -shrink and -refine, which take the same three file arguments as the alignment rows
// but carry ArgumentCheck::None. The dispatcher therefore only counts for them: zoneforge -shrink
// page.tif merged.xml has 4 positions, 4 < 5 holds, and the run ends with -1 before modeShrink is
// called. With 5 positions the function is called at once, even when positions 3 and 4 are equal
// or an input does not open, so the outcome of those cases is decided inside the mode. A standard
// exception that leaves it is printed and becomes status 1.
constexpr std::string_view kFitting = "Fitting zones to the ink";
// Used by -textline, -lines, -render, -meta, -merge and -verify, whose minimums differ with their
// argument lists: IMAGE OUTPUT.xml gives 2 + 2 = 4 for -lines, and three arguments give 5 for
// -render and -merge. The 0 of -textline and -verify switches the test off, since a count, being
// unsigned, is never below 0. Those two functions can thus be entered with 2 positions, as by a
// bare zoneforge -verify, and must look at count() before they read position 2, because operator[]
// does not test its index.
constexpr std::string_view kPages = "Making, checking and drawing page files";
constexpr std::string_view kBinarizing = "Binarizing page images";
// Heads the rows from -filter to -indic, whose minimums run from 3 to 6. -punc and -digi take one
// folder, giving 3; -shift needs two files and two distances, giving 6. In zoneforge -shift
// page.xml moved.xml -120 0 the distances are positions 4 and 5, and -120 is not mistaken for a
// mode because only position 1 is looked up to choose what runs. An empty DX passed as a quoted
// argument still fills its position, so the count stays 6 and modeShift is called; leaving it out
// gives 5, which is refused with -1.
constexpr std::string_view kCleaning = "Cleaning transcriptions";
// Covers -topagexml and -frompagexml, two directions of one exchange with different minimums:
// export also needs the page image, so it asks for 5 positions where import asks for 4.
// ArgumentCheck::Alignment could not be given to -frompagexml as it stands, because that check
// reads position 4 and a valid import call may end at position 3. The status tells a caller how an
// import failed: -1 when the count was too low and modeFrompagexml never ran, 1 when it refused
// the document, which is also the status dispatch() gives for an exception.
constexpr std::string_view kExchange = "Exchanging pages as PAGE-XML";

// Minimum positions: program path and mode, then the mode's required arguments. The optional
// arguments (-splitword's order, -bin's and -niblack's threshold) are not counted. -textline and
// -verify check their positions themselves.
constexpr ModeEntry kModes[] = {
    {u"-paw", 5, ArgumentCheck::Alignment, modePaw,
     {kAlignment, "IMAGE INPUT.xml OUTPUT.xml",
      "cut every text line into its pieces of Arabic words (PAWs), marking word ends",
      "Reads the page image and the text-line zones of INPUT.xml; writes temp.xml in the\n"
      "working folder, then OUTPUT.xml. Each zone's transcription is split into PAWs and one\n"
      "cut per PAW boundary is placed from the column ink profile (offsets); the word ends\n"
      "are listed in woffsets. A zone reaching the page edge is copied with a warning.\n"
      "Settings: none.\n"
      "Example: zoneforge -paw page.tif lines.xml paws.xml\n"}},
    {u"-word", 5, ArgumentCheck::Alignment, modeWord,
     {kWords, "IMAGE INPUT.xml OUTPUT.xml",
      "turn every PAW-cut text line (from -paw) into one zone per word",
      "Reads the page image and INPUT.xml as written by -paw (offsets, woffsets, contents);\n"
      "writes temp.xml, then OUTPUT.xml, with each word zone fitted to its ink and carrying\n"
      "the PAW cuts inside it.\n"
      "Settings: none.\n"
      "Example: zoneforge -word page.tif paws.xml words.xml\n"}},
    {u"-solopaw", 5, ArgumentCheck::Alignment, modeSolopaw,
     {kAlignment, "IMAGE INPUT.xml OUTPUT.xml",
      "cut every text line into PAWs, without word ends and without the page-edge test",
      "Reads the page image and INPUT.xml; writes temp.xml, then OUTPUT.xml, as -paw does\n"
      "but with no woffsets attribute.\n"
      "Settings: none.\n"
      "Example: zoneforge -solopaw page.tif lines.xml paws.xml\n"}},
    {u"-updatepaw", 5, ArgumentCheck::Alignment, modeUpdatePaw,
     {kAlignment, "IMAGE INPUT.xml OUTPUT.xml",
      "redo the PAW text of every line, keeping the cuts a zone already has",
      "Reads the page image and INPUT.xml; writes temp.xml, then OUTPUT.xml. A zone with a\n"
      "non-empty offsets value keeps its cuts (sorted); the others get new ones.\n"
      "Settings: none.\n"
      "Example: zoneforge -updatepaw page.tif edited.xml paws.xml\n"}},
    {u"-segword", 5, ArgumentCheck::Alignment, modeSegWord,
     {kAlignment, "IMAGE INPUT.xml OUTPUT.xml",
      "cut every text line into words, one cut per gap between words",
      "Reads the page image and INPUT.xml; writes temp.xml, then OUTPUT.xml, with the cuts in\n"
      "offsets, the words in contents and the zone's status kept.\n"
      "Settings: none.\n"
      "Example: zoneforge -segword page.tif lines.xml wordcuts.xml\n"}},
    {u"-pawcc", 5, ArgumentCheck::Alignment, modePawCc,
     {kAlignment, "IMAGE INPUT.xml OUTPUT.xml",
      "PAW and word cuts placed by aligning the PAWs with the line's ink groups",
      "Like -paw (offsets, contents, woffsets; zones reaching the page edge copied with a\n"
      "warning), but each cut is placed by aligning the transcription's PAWs with the\n"
      "connected components of the line (main bodies with their dots and marks), so that it\n"
      "falls in the blank gap between two PAWs. Adds alignscore (0 to 1, its least sure cut's\n"
      "confidence) after woffsets, then cutscores (one confidence per cut, as offsets).\n"
      "Zones that cannot be aligned (no ink, no text) get the -paw cuts and a line on\n"
      "standard error; zones scoring below the threshold are named on standard error for\n"
      "review. Writes temp.xml in the working folder first, then OUTPUT.xml.\n"
      "Settings: ZONEFORGE_ALIGN_THRESHOLD (default 0.4).\n"
      "Example: zoneforge -pawcc page.tif lines.xml pawcuts.xml\n"}},
    {u"-segwordcc", 5, ArgumentCheck::Alignment, modeSegWordCc,
     {kAlignment, "IMAGE INPUT.xml OUTPUT.xml",
      "word cuts placed by aligning the words' PAWs with the line's ink groups",
      "Like -segword (offsets, contents, status), but the word cuts come from aligning the\n"
      "PAWs of the words with the connected components of the line. Adds alignscore (0 to 1,\n"
      "its least sure cut's confidence) after status, then cutscores (one per cut). Zones\n"
      "that cannot be aligned get the -segword cuts and a line on standard error; zones\n"
      "scoring below the threshold are named on standard error.\n"
      "Writes temp.xml in the working folder first, then OUTPUT.xml.\n"
      "Settings: ZONEFORGE_ALIGN_THRESHOLD (default 0.4).\n"
      "Example: zoneforge -segwordcc page.tif lines.xml wordcuts.xml\n"}},
    {u"-splitword", 5, ArgumentCheck::Alignment, modeSplitWord,
     {kWords, "IMAGE INPUT.xml OUTPUT.xml [-readorderRL|-readorderLR]",
      "split every line at its cuts into one zone per token, optionally numbered in order",
      "Reads the page image and INPUT.xml (cuts in offsets, tokens in contents, as -segword\n"
      "writes them); writes temp.xml, then OUTPUT.xml. With -readorderRL or -readorderLR the\n"
      "zones get id, status and nextZoneID chaining them in that reading order.\n"
      "Settings: none.\n"
      "Example: zoneforge -splitword page.tif wordcuts.xml words.xml -readorderRL\n"}},
    {u"-shrink", 5, ArgumentCheck::None, modeShrink,
     {kFitting, "IMAGE INPUT.xml OUTPUT.xml",
      "shrink every text-line zone to the box of its ink",
      "Reads the page image and INPUT.xml; writes temp.xml, then OUTPUT.xml. Zones marked\n"
      "MISSING and zones reaching the page edge are copied unchanged.\n"
      "Settings: none.\n"
      "Example: zoneforge -shrink page.tif merged.xml shrunk.xml\n"}},
    {u"-refine", 5, ArgumentCheck::None, modeRefine,
     {kFitting, "IMAGE INPUT.xml OUTPUT.xml",
      "grow every zone over the ink it touches, fit it with a 1-pixel margin, move cuts off ink",
      "Reads the page image (binarized at 128) and INPUT.xml; writes temp.xml, then\n"
      "OUTPUT.xml. An image-library failure ends the mode silently with status 0.\n"
      "Settings: none.\n"
      "Example: zoneforge -refine page.tif paws.xml refined.xml\n"}},
    {u"-textline", 0, ArgumentCheck::None, modeTextline,
     {kPages, "IMAGE OUTPUT.xml [MAXLINES]",
      "find the text lines of a page image and write a new page file, one zone per line",
      "Reads the page image; writes OUTPUT.xml directly. MAXLINES (default 0, no limit)\n"
      "bounds the number of lines kept. Any other number of arguments does nothing.\n"
      "Settings: ZONEFORGE_XMLNS, the namespace written on the root element.\n"
      "Example: zoneforge -textline page.tif lines.xml\n"}},
    {u"-lines", 4, ArgumentCheck::None, modeLines,
     {kPages, "IMAGE OUTPUT.xml",
      "find the text lines of a handwritten page as polygons and baselines",
      "Reads the page image; writes OUTPUT.xml directly, one zone per line with its polygon,\n"
      "its baseline and its bounding box, in reading order: the main block, then the side\n"
      "notes right of it, then those left of it, each top to bottom. Handles skewed, sloping,\n"
      "wavy and touching lines and notes written at any angle; every parameter comes from\n"
      "the page's stroke width, letter size and line pitch. Pages above 40000000 pixels are\n"
      "refused.\n"
      "Settings: ZONEFORGE_XMLNS, the namespace written on the root element.\n"
      "Example: zoneforge -lines page.tif lines.xml\n"}},
    {u"-render", 5, ArgumentCheck::None, modeRender,
     {kPages, "IMAGE PAGE.xml OUTPUT-IMAGE",
      "draw the zones and cuts of a page file in red onto the page image",
      "Reads the page image and PAGE.xml; writes OUTPUT-IMAGE in the format its extension\n"
      "names (tif, bmp, ppm, jpg). Cuts whose cutscores confidence lies below the threshold\n"
      "are drawn in magenta.\n"
      "Settings: ZONEFORGE_ALIGN_THRESHOLD (default 0.4).\n"
      "Example: zoneforge -render page.tif words.xml words.bmp\n"}},
    {u"-meta", 4, ArgumentCheck::None, modeMeta,
     {kPages, "INPUT.xml OUTPUT.xml",
      "give a page file its identifiers, writer and document metadata and zone numbers",
      "Reads INPUT.xml, whose name (WWW-DDD-PPPPP.xml) carries the writer, document and\n"
      "page numbers, and the tables Docs.csv and Writers.csv; writes OUTPUT.xml.\n"
      "Settings: ZONEFORGE_TABLES (folder of the tables), ZONEFORGE_LAB_MARKER (the\n"
      "producer's comment line replaced), ZONEFORGE_NS_MARKER (the root line replaced).\n"
      "Example: ZONEFORGE_TABLES=/data/tables zoneforge -meta 012-034-00056.xml out.xml\n"}},
    {u"-merge", 5, ArgumentCheck::None, modeMerge,
     {kPages, "TEXT.txt PAGE.xml OUTPUT.xml",
      "put a transcription into a page file, one non-empty line per zone, top to bottom",
      "Reads TEXT.txt and PAGE.xml; writes OUTPUT.xml with each zone's contents filled.\n"
      "Settings: none.\n"
      "Example: zoneforge -merge page.txt lines.xml merged.xml\n"}},
    {u"-verify", 0, ArgumentCheck::None, modeVerify,
     {kPages, "WORDS.xml SOURCE.txt",
      "walk the reading-order chain of word zones against the source text",
      "Reads WORDS.xml (id and nextZoneID chains) and SOURCE.txt; writes no file. Prints the\n"
      "first mismatch, or 99999 when every word matches, then -1.\n"
      "Settings: none.\n"
      "Example: zoneforge -verify words.xml page.txt\n"}},
    {u"-bin", 4, ArgumentCheck::None, modeBin,
     {kBinarizing, "INPUT-IMAGE OUTPUT-IMAGE [THRESHOLD]",
      "binarize a page at a threshold found from its gray levels, or at THRESHOLD",
      "Reads INPUT-IMAGE; writes OUTPUT-IMAGE (format by extension). A THRESHOLD above 0\n"
      "is used as it is (at most 255).\n"
      "Settings: none.\n"
      "Example: zoneforge -bin scan.jpg page.tif\n"}},
    {u"-niblack", 4, ArgumentCheck::None, modeNiblack,
     {kBinarizing, "INPUT-IMAGE OUTPUT-IMAGE [THRESHOLD]",
      "binarize a page with the local Niblack method (15 x 15, k = -0.2), or at THRESHOLD",
      "Reads INPUT-IMAGE; writes OUTPUT-IMAGE (format by extension). A THRESHOLD above 0\n"
      "selects a fixed threshold instead.\n"
      "Settings: none.\n"
      "Example: zoneforge -niblack scan.jpg page.tif\n"}},
    {u"-keepline", 4, ArgumentCheck::None, modeKeepline,
     {kBinarizing, "INPUT-IMAGE OUTPUT-IMAGE",
      "binarize a page at a threshold nearer the bright level, keeping pale strokes",
      "Reads INPUT-IMAGE; writes OUTPUT-IMAGE (format by extension).\n"
      "Settings: none.\n"
      "Example: zoneforge -keepline scan.jpg page.tif\n"}},
    {u"-filter", 4, ArgumentCheck::None, modeFilter,
     {kCleaning, "INPUT.txt OUTPUT.txt",
      "drop instruction lines and characters that do not belong in a transcription",
      "Reads INPUT.txt; writes OUTPUT.txt. Prints the input name, then whether noise was\n"
      "cleaned.\n"
      "Settings: none.\n"
      "Example: zoneforge -filter raw.txt page.txt\n"}},
    {u"-fix", 4, ArgumentCheck::None, modeFix,
     {kCleaning, "TRANSCRIPTION-FILE ROOT-FOLDER",
      "write a corrected transcription (word.txt beside the file) into its zone",
      "Reads the first line of word.txt in the folder of TRANSCRIPTION-FILE, whose name\n"
      "(DDD-WWW-PPPPP-ZZZZ.txt) identifies document, writer, page and zone; rewrites the\n"
      "page file ROOT-FOLDER/DDD/WWW-DDD-PPPPP.xml in place.\n"
      "Settings: none.\n"
      "Example: zoneforge -fix words/034-012-00056-0007.txt delivery\n"}},
    {u"-replace", 4, ArgumentCheck::None, modeReplace,
     {kCleaning, "INPUT.txt OUTPUT.txt",
      "apply the substitution rules of the rule file to every line",
      "Reads the rule file (the program's own path with \".ini\" appended: lines in pairs,\n"
      "text to find then its replacement, ended by an empty line) and INPUT.txt; writes\n"
      "OUTPUT.txt.\n"
      "Settings: the rule file.\n"
      "Example: zoneforge -replace page.txt clean.txt\n"}},
    {u"-punc", 3, ArgumentCheck::None, modePunc,
     {kCleaning, "WORD-FOLDER",
      "print the command filing a word folder under punc or nonp (punctuation or not)",
      "Reads WORD-FOLDER/word.txt; writes no file. Prints \"move WORD-FOLDER punc\" or\n"
      "\"move WORD-FOLDER nonp\".\n"
      "Settings: none.\n"
      "Example: zoneforge -punc words/0001 >> file-words.sh\n"}},
    {u"-digi", 3, ArgumentCheck::None, modeDigi,
     {kCleaning, "WORD-FOLDER",
      "print the command filing a word folder under DIGI when its transcription has digits",
      "Reads WORD-FOLDER/word.txt; writes no file. Prints \"move WORD-FOLDER DIGI\" when\n"
      "the transcription holds a digit, and nothing otherwise.\n"
      "Settings: none.\n"
      "Example: zoneforge -digi words/0001 >> file-words.sh\n"}},
    {u"-reverse", 4, ArgumentCheck::None, modeReverse,
     {kCleaning, "INPUT.txt OUTPUT.txt",
      "keep the Arabic words of each line in order, move the others to the front reversed",
      "Reads INPUT.txt; writes OUTPUT.txt.\n"
      "Settings: none.\n"
      "Example: zoneforge -reverse page.txt reversed.txt\n"}},
    {u"-shift", 6, ArgumentCheck::None, modeShift,
     {kCleaning, "INPUT.xml OUTPUT.xml DX DY",
      "move every zone of a page file by DX columns and DY rows",
      "Reads INPUT.xml; writes OUTPUT.xml with col + DX and row + DY on every line that has\n"
      "them. An empty DX or DY counts as -1.\n"
      "Settings: none.\n"
      "Example: zoneforge -shift page.xml moved.xml -120 0\n"}},
    {u"-indic", 4, ArgumentCheck::None, modeIndic,
     {kCleaning, "INPUT.xml OUTPUT.xml",
      "write the numbers of the transcriptions in Arabic-Indic digits",
      "Reads INPUT.xml; writes OUTPUT.xml.\n"
      "Settings: none.\n"
      "Example: zoneforge -indic page.xml indic.xml\n"}},
    {u"-topagexml", 5, ArgumentCheck::None, modeTopagexml,
     {kExchange, "IMAGE PAGEFILE OUTPUT.xml",
      "export a page file as a PAGE-XML document (2019-07-15 schema)",
      "Writes one TextRegion holding a TextLine per text line in the page file's order, each\n"
      "with its rectangle, a baseline found from the ink of the page image and its whole text;\n"
      "word zones (-word, -splitword) become Word elements, PAW cuts (-paw) Word and Glyph\n"
      "elements, alignscore the conf of a TextEquiv, a cut's cutscores value the conf of the\n"
      "Coords of the Glyph or Word it closes. The image gives the page size; the page\n"
      "file's src names the image.\n"
      "Settings: SOURCE_DATE_EPOCH (the Created and LastChange time).\n"
      "Example: zoneforge -topagexml page.tif words.xml words.page.xml\n"}},
    {u"-frompagexml", 4, ArgumentCheck::None, modeFrompagexml,
     {kExchange, "PAGEXML OUTPUT.xml",
      "import a PAGE-XML document as a new page file",
      "Reads PAGE documents of the 2013, 2017, 2018 and 2019 schemas and writes a page file as\n"
      "-textline does, one text-line zone per TextLine in the document's reading order, with\n"
      "the line's box and its first TextEquiv as contents. A file that is not a PAGE document\n"
      "is refused with a message, status 1 and no output.\n"
      "Settings: ZONEFORGE_XMLNS, the namespace written on the root element.\n"
      "Example: zoneforge -frompagexml export.xml lines.xml\n"}},
};

}  // namespace

// Converts the array to a span that carries its address and length, so a new row is seen by
// callers without a count to keep in step. The array is a namespace-scope constant, so the view
// stays valid for the whole run. As the default argument of dispatch(), the function is called
// whenever a call gives no table of its own. Lookup takes the first match, so a second row of the
// same name would never run. A row named --help, -h or --version would not run either, since
// dispatch() answers those words first.
std::span<const ModeEntry> modeTable() { return kModes; }
