#pragma once
// One text-line zone cut by the ink-group alignment, with the column-profile cut finder as its
// fallback, for the modes -pawcc and -segwordcc.

#include <string>
#include <vector>

#include "pagefile/notices.h"
#include "pagefile/zone_rect.h"
#include "segmentation/ink_across.h"

class QORImage;

// CcZoneCuts is what cutZoneByInk gives for one zone.
struct CcZoneCuts {
  std::vector<int> cuts;  // one per wanted boundary, in the order of the boundaries
  double score = 0.0;     // the least of cutScores (the alignment's score without cuts); 0
                          // when the fallback was used
  std::string fallback;   // why the fallback was used ("no text to align", ...), else empty
  std::vector<double> cutScores;  // confidence of each cut, 0 .. 1; empty after the fallback
};

// splitAtSpaces returns the texts between U+0020 separators; an empty text gives none.
std::vector<std::u16string> splitAtSpaces(const std::u16string& text);

// wordEndsOf returns the indices of the PAWs of splitAtSpaces(caretsToSpaces(marked)) that a
// space follows: the last PAW of each word but the line's last.
std::vector<int> wordEndsOf(const std::u16string& marked);

// cutZoneByInk aligns the PAWs `paws` (reading order) with the ink groups of the zone and
// returns the cuts after the PAWs listed in `boundaries` (indices of PAWs, ascending; cut
// after PAW k lies between PAW k and PAW k + 1). `wordEnds` lists the PAWs that end a word,
// for the word-gap check of the cut confidences (note 5 of alignPawsToInk); empty: none.
// `slant`, for a zone straightened along a sloped baseline, lets the confidences read the ink
// along each cut as it is drawn (crossesInk, note 6 of alignPawsToInk); null: a level line.
//   1. Without PAWs, without ink, or when no alignment exists, the cuts are findCutColumns of
//      the zone for boundaries.size() cuts, the score is 0, and `fallback` says why.
//   2. A rectangle that zoneInsidePage refuses throws std::runtime_error.
CcZoneCuts cutZoneByInk(const QORImage& page, const ZoneRect& rect,
                        const std::vector<std::u16string>& paws, const std::vector<int>& boundaries,
                        const std::vector<int>& wordEnds = {},
                        const BaselineSlant* slant = nullptr);

// formatScore writes a score with two decimals ("0.87").
std::u16string formatScore(double score);

// reportCcZone adds to `notices` the fallback line of `cut`, if any, and the low-score line
// when its score, rounded to two decimals as written, lies below `threshold`:
//   "<describeZone>: <why>; cuts from the column profile"
//   "<describeZone>: alignment score 0.31 below 0.50"
void reportCcZone(const ZoneRect& rect, const CcZoneCuts& cut, double threshold,
                  Notices& notices);
