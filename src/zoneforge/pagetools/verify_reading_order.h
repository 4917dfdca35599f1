#pragma once
// Verification of -verify: a word-level page file checked against its source transcription.

#include <iosfwd>
#include <string>

// verifyReadingOrder walks the chain of word zones of the page at `pagePath`, linked by their
// `nextZoneID`, and compares the zones' `contents` with the whitespace-separated words of the
// text at `textPath`, one zone per word. It writes one line to `out`: the first problem found,
// or 99999 when every word was matched. It changes no file.
//   1. No words (also an unreadable text): "cannot open source txt".
//   2. A zone with status EXTRA and a `nextZoneID`: "Zone N : Extra in Stream"; without one, the
//      zone is left out.
//   3. A zone without `nextZoneID` ends a chain. Ids and successors are read as toInt reads them
//      ("12abc" is 12). One that does not begin with a number, or is negative, links to no zone:
//      such an id is never reached and such a successor ends the chain like a missing one.
//   4. Chain starts are the ids from 0 up with a successor and no zone naming them. Several:
//      "Zone N: Multiple Reading Orders" for each, ascending. None: "Cycle Found in Reading
//      Order" when more than two distinct successors were named (none counting as 0), else
//      "No Reading Order Found".
//   5. Walking from the one start, word by word: a zone that ends the chain before the last
//      word gives "Zone N : Reading Order Incomplete"; a zone whose contents equal neither the
//      word nor its escapeXml gives "Zone N : Content Mismatch " (ending with a blank). Zone 0
//      is never compared. Zones beyond the last word are not examined.
void verifyReadingOrder(const std::u16string& pagePath, const std::u16string& textPath,
                        std::ostream& out);
