#pragma once
// -render: draw the text-line zones of a page file and their cuts onto the page image.

#include <string>

// runRender draws, in red on a 24-bit copy of the page image, the outline of every text-line
// zone of the page file and a vertical line for each of its cuts (" offsets", relative to the
// zone's col, from its top row to its bottom edge). A zone with a usable outline
// (readZoneGeometry) is drawn as that outline instead, its baseline in blue, and each cut as the
// segment of cutSegment: across the outline, perpendicular to the baseline. A cut whose
// confidence (readCutScores) lies below `doubtfulBelow` is drawn in magenta instead, after the
// red ones. It saves the result in the format named by
// the output path's extension. It throws std::runtime_error, writing nothing, when the page
// image cannot be read or the extension names no format the library writes, and when the
// writer leaves no file behind.
void runRender(const std::u16string& imagePath, const std::u16string& pagePath,
               const std::u16string& outputPath, double doubtfulBelow);
