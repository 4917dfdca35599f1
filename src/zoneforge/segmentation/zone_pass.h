#pragma once
// The pass shared by the text-line alignment and geometry modes: stream the page file, hand
// every text-line zone to the mode's rewriter with the page image loaded once, copy every other
// line. The modes load their page with pagefile/page_image.h and read zone rectangles with
// pagefile/zone_rect.h.

#include <string>
#include <vector>

#include "pagefile/page_image.h"
#include "pagefile/zone_rect.h"

class QORImage;

// ZoneRewriter is what a mode supplies to the pass: the lines that replace one text-line zone.
class ZoneRewriter {
 public:
  virtual ~ZoneRewriter() = default;
  // rewriteZone returns the lines written in place of `zoneLine`, in order: one for a rewritten
  // zone, several for a zone split into pieces, none to drop the zone. `page` is the page image
  // the pass was given.
  // An exception leaves the pass; the output then holds only the lines before this zone.
  virtual std::vector<std::u16string> rewriteZone(const std::u16string& zoneLine,
                                                  const QORImage& page) = 0;
};

// rewriteTextLineZones reads the input page file line by line and writes the output in UTF-8
// with byte-order mark and CR LF line ends: a text-line zone (isTextLineZone) is replaced by what
// the rewriter returns, every other line is copied. Lines keep their order. Nothing is printed.
// An output file that cannot be created throws std::runtime_error naming it, so no run reports
// success over a missing result.
void rewriteTextLineZones(const QORImage& page, const std::u16string& inputPath,
                          const std::u16string& outputPath, ZoneRewriter& rewriter);
