#pragma once
// The document and writer tables of -meta and the numbers in page file names.

#include <optional>
#include <string>
#include <string_view>

// PageFileName is what the name of a page file identifies (012-034-00056.xml: writer 12,
// document 34, page 56).
struct PageFileName {
  int writer = 0;
  int document = 0;
  int page = 0;
};

// parsePageFileName reads the three numbers of a page file's base name (what follows the last
// slash or backslash), '-' counting as a blank: each number is optional blanks, an optional '+'
// and ASCII digits, and ends at the first other character, so the extension does not matter.
// A name that does not start with three such numbers ("page.xml", "012-034.xml"), or a number
// beyond the int range, gives no value.
std::optional<PageFileName> parsePageFileName(std::u16string_view path);

// lookupDocument returns the document's attribute text from `folder`/Docs.csv: ` type = "T" `
// (a blank before and after) where T is column 2 of the first row whose column 0 is the number
// `document`; without such a row, or without the table, `type = "UNKNOWN"` with no blanks.
// Rows are read as described at lookupWriter.
std::string lookupDocument(const std::string& folder, int document);

// lookupWriter returns the writer's attribute text from `folder`/Writers.csv:
// `origin = "O" age = "A" gender = "G" education = "E" training = "T"` with columns 3 to 7 of the
// first row whose column 0 is the number `writer`, every value "UNKNOWN" without such a row or
// without the table. Note the blanks around "=".
//   1. A row is one line of the file up to LF, without a CR before it; its fields are split at
//      every comma, and a row shorter than eight fields counts as filled up with empty ones.
//   2. An empty field reads as "UNKNOWN".
//   3. Column 0 is read as toInt reads it ("34abc" is 34); a row whose column 0 does not begin
//      with a number ("None", or an empty field) never matches.
//   4. The table is expected to hold ASCII; each byte reaches the page file as one code unit.
std::string lookupWriter(const std::string& folder, int writer);
