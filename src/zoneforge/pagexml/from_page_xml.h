#pragma once
// -frompagexml: a page file made from a PAGE document.

#include <string>

// runFromPageXml reads the PAGE document at `inputPath` (readPageXml) and writes a page file to
// `outputPath` as -textline writes one: the same header with `xmlns` on the root and the
// document's imageFilename as `src`, the Page's size, one text-line zone per TextLine in reading
// order with the line's box, its outline and baseline as `polygon` and `baseline` (when the
// document gives usable ones) and its text as `contents`, and the same closing tags. The image
// name and the texts are escaped with escapeXml. A file that cannot be read, is not a PAGE
// document or is refused by readPageXml throws std::runtime_error naming the file and what is
// wrong ("<path>: not a PAGE document: ..."), and nothing is written.
void runFromPageXml(const std::u16string& inputPath, const std::u16string& outputPath,
                    const std::u16string& xmlns);
