#pragma once
// One text-line zone cut by the ink-group alignment, with the column-profile cut finder as its
// fallback, for the modes -pawcc and -segwordcc.

#include <string>
#include <vector>

#include "pagefile/zone_rect.h"
#include "segmentation/zone_pass.h"

class QORImage;

// CcZoneCuts is what cutZoneByInk gives for one zone.
struct CcZoneCuts {
  std::vector<int> cuts;  // one per wanted boundary, in the order of the boundaries
  double score = 0.0;     // alignment score, 0 .. 1; 0 when the fallback was used
  std::string fallback;   // why the fallback was used ("no text to align", ...), else empty
};

// splitAtSpaces returns the texts between U+0020 separators; an empty text gives none.
std::vector<std::u16string> splitAtSpaces(const std::u16string& text);

// cutZoneByInk aligns the PAWs `paws` (reading order) with the ink groups of the zone and
// returns the cuts after the PAWs listed in `boundaries` (indices of PAWs, ascending; cut
// after PAW k lies between PAW k and PAW k + 1).
//   1. Without PAWs, without ink, or when no alignment exists, the cuts are findCutColumns of
//      the zone for boundaries.size() cuts, the score is 0, and `fallback` says why.
//   2. A rectangle that zoneInsidePage refuses throws std::runtime_error.
CcZoneCuts cutZoneByInk(const QORImage& page, const ZoneRect& rect,
                        const std::vector<std::u16string>& paws, const std::vector<int>& boundaries);

// formatScore writes a score with two decimals ("0.87").
std::u16string formatScore(double score);

// describeZone gives "zone col=C row=R width=W height=H" for the messages of the modes.
std::string describeZone(const ZoneRect& rect);

// CcNotices collects the standard-error lines of a run (without line ends) for the mode to
// print; `threshold` is the score below which a zone is reported.
struct CcNotices {
  double threshold = 0.5;
  std::vector<std::string> lines;

  // report adds the fallback line of `cut`, if any, and the low-score line when its score,
  // rounded to two decimals as written, lies below the threshold:
  //   "<zone>: <why>; cuts from the column profile"
  //   "<zone>: alignment score 0.31 below 0.50"
  void report(const ZoneRect& rect, const CcZoneCuts& cut);
};

// CcZoneRewriter is the zone pass of an ink-aligned mode; its zones report into `notices`.
class CcZoneRewriter : public ZoneRewriter {
 public:
  explicit CcZoneRewriter(double threshold) { notices.threshold = threshold; }
  CcNotices notices;
};

// runCcPass rewrites the text-line zones of `inputPath` into `outputPath` with `rewriter`, on
// the page image loaded in its own depth, and returns the notices' lines. A page image that
// cannot be read throws std::runtime_error.
std::vector<std::string> runCcPass(const std::u16string& imagePath, const std::u16string& inputPath,
                                   const std::u16string& outputPath, CcZoneRewriter& rewriter);
