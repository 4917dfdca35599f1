#pragma once
// The column-projection cut finder: where to cut a text-line image into a given number of
// pieces, from the runs of nearly empty columns in its ink profile.

#include <vector>

#include "pagefile/zone_rect.h"

class QORImage;

// findCutColumns returns `cutCount` x positions, relative to rect.col, at which to cut the zone
// `rect` of the page (read in place, without a copy; it must pass zoneInsidePage), in the order
// of the gaps chosen (widest first, ties to the left), or an empty list. A pixel is ink when its
// gray value (299 R + 587 G + 114 B) / 1000 is below 128; 1-, 8- and 24-bit images are read.
//   1. Height 0, cutCount <= 0 or cutCount >= width: empty list.
//   2. Columns with fewer than 5 ink pixels count as empty.
//   3. Up to 20 thresholds are tried: 0, base, base-1, base+1, ... base-9, base+9 with base the
//      lowClusterMean of the profile; the first that gives at least cutCount gaps between the
//      first and last inked column is used whole.
//   4. Each chosen gap is cut one fifth of the way into it (start + width / 5).
//   5. When no threshold gives enough gaps: the equal division width * k / (cutCount + 1),
//      k = 1..cutCount.
std::vector<int> findCutColumns(const QORImage& page, const ZoneRect& rect, int cutCount);
