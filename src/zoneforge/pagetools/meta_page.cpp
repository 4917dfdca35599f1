/*
 * Rewrites a page file line by line: the header is composed anew, and marker lines, image paths
 * and unnumbered ids are changed on the way. writeMetaPage first takes the writer, document and
 * page numbers from the input's name, because composeHeader needs them for the ids and for the
 * table lookups. The lines then pass through one chain of tests, with a zone counter carried from
 * line to line.
 */
#include "meta_page.h"

#include <cstdio>
#include <vector>

#include "meta_tables.h"
#include "pagefile/attributes.h"
#include "pagefile/path_text.h"
#include "pagefile/text_file.h"
#include "pagefile/text_lines.h"
#include "pagefile/zone_attributes.h"

const std::u16string_view kMakerComments =
    u"\r\n"
    u"<!-- Page format adapted for Arabic handwriting transcription by the zoneforge project, "
    u"2026 -->\r\n"
    u"<!-- Metadata and associated page image produced by the zoneforge ground truth team -->\r\n"
    u"<!-- Notice: this metadata is licensed for research use only; it may not be copied, sold "
    u"or distributed without the written permission of its producers -->\r\n";

namespace {

constexpr std::u16string_view kDocumentTag = u"<DL_DOCUMENT";
constexpr std::u16string_view kPathPrefix = u"Q:\\GroundTruth\\";
constexpr size_t kPathPrefixAndFolder = 19;  // the prefix, three folder digits and a backslash
constexpr std::u16string_view kUnnumberedId = u"id=\"None\"";

// piece is one attribute of the composed header: a blank, name="value" and a blank.
std::u16string piece(std::u16string_view name, std::u16string_view value) {
  std::u16string text = u" ";
  text += name;
  text += u"=\"";
  text += value;
  text += u"\" ";
  return text;
}

// A format with one number leaves b unused, which printf-style functions allow. The longest text
// made here, two ids of 11 characters each, takes 44 characters, so the buffer doesn't cut it.
std::u16string formatted(const char* format, int a, int b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return widen(text);
}

std::u16string composeHeader(const std::u16string& pageLine, const PageFileName& name,
                             const std::string& tablesFolder) {
  std::u16string header = u"\t<DL_DOCUMENT ";
  header += piece(kSrc.name, baseName(getAttribute(pageLine, kSrc)));
  header += piece(u"docTag", u"xml");
  header += piece(u"NrOfPages", u"1");
  // The lookup texts go in as they are, without piece(), since they already hold complete name and
  // value pairs.
  header += widen(lookupDocument(tablesFolder, name.document));
  header += formatted(" docID=\"%03d\" writerID=\"%03d\" ", name.document, name.writer);
  header += widen(lookupWriter(tablesFolder, name.writer));
  header += u">";
  // The line end inside the text makes two output lines of one string, so the later tests of
  // writeMetaPage see both elements at once.
  header += u"\r\n\t\t<DL_PAGE ";
  header += piece(u"yven_type", u"DL_PAGE");
  header += formatted(" pageID=\"%05d\" ", name.page);
  header += piece(u"dpi", u"300");
  header += piece(u"depth", u"Binary");
  header += piece(kWidth.name, getAttribute(pageLine, kWidth));
  header += piece(kHeight.name, getAttribute(pageLine, kHeight));
  header += u">";
  return header;
}

}  // namespace

bool writeMetaPage(const std::u16string& inputPath, const std::u16string& outputPath,
                   const MetaSettings& settings, Notices& notices) {
  const auto name = parsePageFileName(inputPath);
  if (!name) {
    notices.add("cannot read writer, document and page numbers from the file name " +
                pathBytes(inputPath));
    return false;
  }

  // The whole input is read before the output is created, which may be the same file.
  const std::vector<std::u16string> lines = readTextLines(inputPath);
  TextFileWriter writer(outputPath, kEncodingUtf8);
  int zoneCounter = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::u16string line = lines[i];
    if (line.find(kDocumentTag) != std::u16string::npos) {
      // Advancing i here keeps the old page line from being copied as well. When the document line
      // is the last one, an empty string takes the page line's place.
      const std::u16string pageLine = i + 1 < lines.size() ? lines[++i] : std::u16string();
      line = composeHeader(pageLine, *name, settings.tablesFolder);
    }
    // An empty marker has to be ruled out first: find() reports an empty string at position 0, so
    // every line would be replaced.
    if (!settings.labMarker.empty() && line.find(settings.labMarker) != std::u16string::npos) {
      line = kMakerComments;
    }
    if (!settings.nsMarker.empty() && line.find(settings.nsMarker) != std::u16string::npos) {
      line = u"<YVEN version=\"1.0\">";
    }
    if (const size_t at = line.find(kPathPrefix); at != std::u16string::npos) {
      // "Q:\GroundTruth\034\a.tif" becomes "a.tif". erase() stops at the end of the line when
      // fewer than 19 characters are left.
      line.erase(at, kPathPrefixAndFolder);
    }
    if (const size_t at = line.find(kUnnumberedId); at != std::u16string::npos) {
      line.replace(at, kUnnumberedId.size(), formatted("id=\"%05d\"", zoneCounter));
      // Only replaced ids advance the counter, so the third one replaced gets "00002" however many
      // numbered zones stand between.
      ++zoneCounter;
    }
    writer.writeText(line);
    writer.writeLineEnd();
  }
  writer.close();
  return true;
}
