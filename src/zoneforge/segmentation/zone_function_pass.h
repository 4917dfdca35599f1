#pragma once
// The text-line zone pass driven by a function, for the modes whose rewriting of a zone needs
// nothing but the zone line, the page and what the function itself holds.

#include <functional>
#include <string>
#include <vector>

class QORImage;

// ZoneLineFunction gives the lines that replace one text-line zone of `page`, in order.
using ZoneLineFunction = std::function<std::vector<std::u16string>(
    const std::u16string& zoneLine, const QORImage& page)>;

// rewriteZonesWith runs rewriteTextLineZones over `page`: every text-line zone of `inputPath`
// is replaced by what `rewrite` gives for it, every other line is copied into `outputPath`.
void rewriteZonesWith(const QORImage& page, const std::u16string& inputPath,
                      const std::u16string& outputPath, const ZoneLineFunction& rewrite);
