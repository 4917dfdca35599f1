/*
 * Reads the numbers in a page file's name and turns a document or writer number into attribute
 * text from a comma-separated table. Both lookups go through findRow, which opens and scans its
 * table anew on each call. A missing table and a missing row look the same to them, and both end
 * in "UNKNOWN".
 */
#include "meta_tables.h"

#include <fstream>
#include <vector>

#include "pagefile/attributes.h"
#include "pagefile/int_readers.h"

namespace {

constexpr int kMinimumFields = 8;

// findRow returns the fields of the first row of the table whose column 0 is `number`, each
// empty field already "UNKNOWN"; no value when there is none or the table cannot be read.
std::optional<std::vector<std::string>> findRow(const std::string& path, int number) {
  std::ifstream table(path, std::ios::binary);
  if (!table) return std::nullopt;
  std::string line;
  while (std::getline(table, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
      fields.push_back(line.substr(start, comma - start));
    }
    fields.push_back(line.substr(start));
    // Padding must precede the loop below, so that added fields also become "UNKNOWN". It lets the
    // lookups index up to column 7 unchecked; longer rows keep their extra fields.
    if (fields.size() < kMinimumFields) fields.resize(kMinimumFields);
    for (auto& field : fields) {
      if (field.empty()) field = "UNKNOWN";
    }
    // The test for a number comes first, so that text such as "UNKNOWN" is not compared as if it
    // were one.
    if (startsWithNumber(fields[0]) && toInt(fields[0]) == number) return fields;
  }
  return std::nullopt;
}

std::string tablePath(const std::string& folder, const char* name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

std::optional<PageFileName> parsePageFileName(std::u16string_view path) {
  const std::u16string name = baseName(path);
  // pos carries the reading position from one number to the next, so the order of the three calls
  // decides which number is which.
  size_t pos = 0;
  const auto writer = readDashSeparatedNumber(name, pos);
  if (!writer) return std::nullopt;
  const auto document = readDashSeparatedNumber(name, pos);
  if (!document) return std::nullopt;
  const auto page = readDashSeparatedNumber(name, pos);
  if (!page) return std::nullopt;
  return PageFileName{*writer, *document, *page};
}

std::string lookupDocument(const std::string& folder, int document) {
  const auto row = findRow(tablePath(folder, "Docs.csv"), document);
  if (!row) return "type = \"UNKNOWN\"";
  return " type = \"" + (*row)[2] + "\" ";
}

std::string lookupWriter(const std::string& folder, int writer) {
  static const char* const kNames[] = {"origin", "age", "gender", "education", "training"};
  const auto row = findRow(tablePath(folder, "Writers.csv"), writer);
  std::string text;
  for (int i = 0; i < 5; ++i) {
    if (i > 0) text += ' ';
    text += kNames[i];
    text += " = \"";
    // Names and columns run in parallel: i = 2 pairs "gender" with column 5.
    text += row ? (*row)[3 + i] : "UNKNOWN";
    text += '"';
  }
  return text;
}
