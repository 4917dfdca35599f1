#pragma once
// -textline: find the text lines of a page image by projection profiles and write a new page
// file with one text-line zone per line.

#include <string>
#include <vector>

#include "QORShape.h"

class QORImage;

// LineCandidate is a text line found on the page: its rectangle and the ink pixels inside it.
struct LineCandidate {
  QORRectShape rect;
  int inkCount = 0;
};

// prepareLineImage returns an 8-bit image of the page's size, 255 everywhere except at the ink
// of the components that may belong to text lines: the page (1, 8 or 24 bits) binarized at 128,
// keeping the components narrower and lower than 70 pixels that stay 80 pixels away from every
// page edge. findTextLines reads the same ink from its run lists, without this image.
QORImage prepareLineImage(const QORImage& page);

// findTextLines returns the rectangles of the text lines of a 1-, 8- or 24-bit page, inkiest
// first; a page of any depth gives the lines of its 24-bit conversion.
//   1. Bands of rows start where the 21-row average of the row ink profile rises above the
//      profile's low cluster mean L, and end where it falls below L or reaches 0 (so a page
//      whose L is 0 still ends its bands between lines).
//   2. A band's left and right edges are its first and last columns whose ink count is above
//      the band's column threshold; a band whose only such column is 0 yields nothing.
//   3. Rectangles narrower or lower than 10 pixels are dropped.
//   4. maxLines > 0 keeps that many inkiest lines; 0 drops the first line whose ink count is
//      below the two-cluster threshold of the counts and every line after it; < 0 keeps all.
std::vector<QORRectShape> findTextLines(const QORImage& page, int maxLines);

// runTextline loads the page image (an unreadable page throws, writing nothing), finds its
// lines and writes the whole page file to `outputPath` in UTF-8 with byte-order mark: the
// declaration, the root carrying `xmlns` as its namespace, the document and page lines, one
// zone line per line found, and the closing tags without a final line end. Zones come in the
// order findTextLines returns them.
void runTextline(const std::u16string& imagePath, const std::u16string& outputPath, int maxLines,
                 const std::u16string& xmlns);
