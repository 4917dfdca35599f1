/*
 * Streams a page file from input to output one line at a time, sending text-line zones through the
 * mode's function on the way.
 */
#include "zone_pass.h"

#include <stdexcept>

#include "pagefile/page_document.h"
#include "pagefile/path_text.h"
#include "pagefile/text_file.h"

void rewriteTextLineZones(const QORImage& page, const std::u16string& inputPath,
                          const std::u16string& outputPath, const ZoneLineFunction& rewrite) {
  TextFileReader in(inputPath);
  TextFileWriter out(outputPath, kEncodingUtf8);
  if (!out.isOpen()) {
    throw std::runtime_error("cannot create " + pathBytes(outputPath));
  }
  std::u16string line;
  while (in.readLine(line)) {
    if (!isTextLineZone(line)) {
      out.writeText(line);
      out.writeLineEnd();
      continue;
    }
    // An empty result runs the loop zero times, so the zone vanishes without leaving a blank line.
    for (const std::u16string& replacement : rewrite(line, page)) {
      out.writeText(replacement);
      out.writeLineEnd();
    }
  }
  out.close();
}
