#pragma once
// -topagexml: a PAGE document made from a page file and its page image.

#include <string>

// ToPageXmlSettings are what the mode file passes in: the Creator text and the time stamp.
struct ToPageXmlSettings {
  std::string creator;    // e.g. "zoneforge 1.1.0"
  std::string timestamp;  // ISO 8601, for Created and LastChange
};

// runToPageXml loads the page image (for its size and the baselines) and the page file, and
// writes the PAGE document (writePageXml of layoutZones) to `outputPath`. The image name is the
// `src` of the page file's DL_DOCUMENT line, else of its DL_PAGE line, else `imagePath`.
// An unreadable page image or page file, or an output that cannot be created, throws
// std::runtime_error naming the file; the output is written only when the document is complete.
void runToPageXml(const std::u16string& imagePath, const std::u16string& pagePath,
                  const std::u16string& outputPath, const ToPageXmlSettings& settings);
