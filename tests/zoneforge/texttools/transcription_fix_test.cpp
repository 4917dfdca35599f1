/*
 * Follows a correction from a transcription's file name to the page it changes. The name is parsed
 * into document, writer, page and zone numbers, pageFilePath turns the first three into a path
 * below a root folder, and fixZoneContents rewrites the contents of the text line zones there that
 * carry the zone number. The tests that touch files each build their own temporary root with a
 * folder 034, since the pages of document 34 are looked up in it. They compare the returned
 * FixResult with the bytes on disk, so a result that disagrees with the file is noticed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "pagefile/attributes.h"
#include "pagefile/path_text.h"
#include "texttools/transcription_fix.h"
#include "wide_path.h"

using zftest::kBom;

namespace {


// A page of document 34 by writer 12; its page line is 7 wide, as wide as zone 7 is numbered.
const std::string kPage =
    "<YVEN version=\"1.0\">\r\n"
    "\t\t<DL_PAGE yven_type=\"DL_PAGE\" pageID=\"00056\" width=\"7\" height=\"9\">\r\n"
    "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00007\" col=\"1\" contents=\"old\" > </DL_ZONE>\r\n"
    "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00008\" col=\"7\" contents=\"keep\" > </DL_ZONE>\r\n"
    "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"7\" col=\"2\" > </DL_ZONE>\r\n"
    "</YVEN>\r\n";

}  // namespace

// The digits sit at offsets 0-2, 4-6, 8-12 and 14-17, so a name needs at least 18 characters; what
// follows them, such as .txt, may be absent. The last row uses U+0633, U+0634 and U+0635, whose
// low bytes are the ASCII codes of 3, 4 and 5: a check made after narrowing would take them for
// document 345.
TEST(TranscriptionFix, ParseTranscriptionNameReadsFixedPlaces) {
  const struct {
    const char16_t* name;
    bool valid;
    TranscriptionName expected;
  } kCases[] = {
      {u"034-012-00056-0007.txt", true, {34, 12, 56, 7}},
      {u"034_012_00056_0007", true, {34, 12, 56, 7}},  // separators are not looked at
      {u"034-012-00056-007", false, {}},               // 17 characters
      {u"034-012-00056-00x7.txt", false, {}},
      {u"034-012-0 056-0007.txt", false, {}},
      {u"034-012-00056-000\u0667.txt", false, {}},     // an Arabic-Indic digit
      {u"\u0633\u0634\u0635-012-00056-0007.txt", false, {}},  // letters that narrow to digits
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(pathBytes(c.name));
    const auto name = parseTranscriptionName(c.name);
    ASSERT_EQ(name.has_value(), c.valid);
    // Rows with an invalid name have only a zeroed expected value and an empty optional, which
    // must not be dereferenced.
    if (!name) continue;
    EXPECT_EQ(name->document, c.expected.document);
    EXPECT_EQ(name->writer, c.expected.writer);
    EXPECT_EQ(name->page, c.expected.page);
    EXPECT_EQ(name->zone, c.expected.zone);
  }
}

// The last separator of either kind decides, and it stays with the folder, so folder and name
// joined give the path again. A path without a separator has an empty folder.
TEST(TranscriptionFix, SplitFolderAcceptsBothSeparators) {
  const struct {
    const char16_t* path;
    const char16_t* folder;
    const char16_t* name;
  } kCases[] = {
      {u"/work/034-012-00056-0007.txt", u"/work/", u"034-012-00056-0007.txt"},
      {u"D:\\work\\a.txt", u"D:\\work\\", u"a.txt"},
      {u"a\\b/c.txt", u"a\\b/", u"c.txt"},
      {u"c.txt", u"", u"c.txt"},
      {u"/c.txt", u"/", u"c.txt"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(pathBytes(c.path));
    const FolderAndName parts = splitFolder(c.path);
    EXPECT_EQ(parts.folder, c.folder);
    EXPECT_EQ(parts.name, c.name);
  }
  // The document number names the folder but comes second in the file name, after the writer.
  // Numbers are padded with zeros to 3, 3 and 5 digits and never cut, so writer 1234 and page
  // 123456 stay whole. A slash that already ends the root is not doubled.
  EXPECT_EQ(pageFilePath(u"/pages", {34, 12, 56, 7}), u"/pages/034/012-034-00056.xml");
  EXPECT_EQ(pageFilePath(u"/pages/", {4, 1234, 123456, 7}), u"/pages/004/1234-004-123456.xml");
}

TEST(TranscriptionFix, FixesEveryTextLineZoneWithTheId) {
  zftest::TempDir dir;
  std::filesystem::create_directories(dir.file("034"));
  const auto page = dir.file("034/012-034-00056.xml");
  zftest::writeFile(page, kPage);
  // Under the common umask 022 a new file gets mode 0644, so 0640 lets the check below tell a mode
  // carried over from a default one.
  std::filesystem::permissions(page, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  Notices notices;
  // The rewrite also shows outside the matching zones: the output starts with a byte order mark
  // that the input lacks, and the empty text after the input's last line break comes out as one
  // more CRLF.
  EXPECT_EQ(fixZoneContents(u"\u0627&b", widePath(dir.path()), {34, 12, 56, 7}, notices),
            FixResult::Fixed);
  EXPECT_TRUE(notices.lines.empty());
  // Both zones numbered 7 match; the one without contents stays without; the page line and
  // zone 8, whose width and col are 7, do not. The correction is stored unescaped.
  EXPECT_EQ(zftest::readFile(page),
            kBom +
                "<YVEN version=\"1.0\">\r\n"
                "\t\t<DL_PAGE yven_type=\"DL_PAGE\" pageID=\"00056\" width=\"7\" height=\"9\">\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00007\" col=\"1\" "
                "contents=\"\xD8\xA7&b\" > </DL_ZONE>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"00008\" col=\"7\" contents=\"keep\" > "
                "</DL_ZONE>\r\n"
                "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"7\" col=\"2\" > </DL_ZONE>\r\n"
                "</YVEN>\r\n"
                "\r\n");
  EXPECT_EQ(std::filesystem::status(page).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("034")),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind
}

TEST(TranscriptionFix, NoMatchLeavesThePageFileAlone) {
  zftest::TempDir dir;
  std::filesystem::create_directories(dir.file("034"));
  const auto page = dir.file("034/012-034-00056.xml");
  const std::string unnumbered =
      "<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"None\" contents=\"a\" > </DL_ZONE>\r\n";
  zftest::writeFile(page, kPage + unnumbered);
  const struct {
    int zone;
    const char* why;
  } kCases[] = {{9, "no such id"}, {0, "an id that is not a number is no zone 0"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Notices notices;
    EXPECT_EQ(fixZoneContents(u"new", widePath(dir.path()), {34, 12, 56, c.zone}, notices),
              FixResult::IdNotFound);
    // The input has no byte order mark, so even a rewrite that altered no zone would show here
    // through the added mark.
    EXPECT_EQ(zftest::readFile(page), kPage + unnumbered);
  }

  // A missing page file is not created.
  Notices notices;
  // The result is the same as for a page without the zone, so a caller cannot tell the two apart
  // by it.
  EXPECT_EQ(fixZoneContents(u"new", widePath(dir.path()), {34, 12, 57, 7}, notices),
            FixResult::IdNotFound);
  EXPECT_FALSE(std::filesystem::exists(dir.file("034/012-034-00057.xml")));
}

// Ids are read more loosely than by parseWholeNumber: leading blanks and trailing text are
// allowed, so "7a" and " 007" both count as 7. Without a number at the front, as in "x7", the zone
// matches nothing.
TEST(TranscriptionFix, IdsAreReadFromTheNumberAtTheirFront) {
  zftest::TempDir dir;
  std::filesystem::create_directories(dir.file("034"));
  const auto page = dir.file("034/012-034-00056.xml");
  const struct {
    const char* id;
    FixResult expected;
  } kCases[] = {
      {"7a", FixResult::Fixed},
      {" 007", FixResult::Fixed},
      {"x7", FixResult::IdNotFound},
      {"", FixResult::IdNotFound},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.id);
    // Written anew for each row, because a row that ends in Fixed leaves changed contents behind.
    zftest::writeFile(page, std::string("<DL_ZONE yven_type=\"DL_TEXTLINEGT\" id=\"") + c.id +
                                "\" contents=\"a\" >\r\n");
    Notices notices;
    EXPECT_EQ(fixZoneContents(u"b", widePath(dir.path()), {34, 12, 56, 7}, notices), c.expected);
  }
}

TEST(TranscriptionFix, PageReachedThroughALinkIsReplacedWhereItLies) {
  zftest::TempDir dir;
  std::filesystem::create_directories(dir.file("034"));
  zftest::writeFile(dir.file("real.xml"), kPage);
  std::filesystem::create_symlink(dir.file("real.xml"), dir.file("034/012-034-00056.xml"));
  Notices notices;
  EXPECT_EQ(fixZoneContents(u"new", widePath(dir.path()), {34, 12, 56, 8}, notices),
            FixResult::Fixed);
  // Renaming a new file onto the link's own path would put a plain file in its place and leave
  // real.xml with the old text, so both the link and its target are checked.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("034/012-034-00056.xml")));
  EXPECT_NE(zftest::readFile(dir.file("real.xml")).find("id=\"00008\" col=\"7\" contents=\"new\""),
            std::string::npos);
}

// The blocking folder must bear exactly the temporary file's name, the page path plus ".tmp-" and
// the process id, so a change to that naming has to be repeated here. A folder blocks the creation
// even for a user whom permission bits do not stop.
TEST(TranscriptionFix, FailedRewriteKeepsTheOriginal) {
  zftest::TempDir dir;
  std::filesystem::create_directories(dir.file("034"));
  const auto page = dir.file("034/012-034-00056.xml");
  zftest::writeFile(page, kPage);
  // The sibling temporary file cannot be created where a folder of its name stands.
  std::filesystem::create_directory(
      dir.file("034/012-034-00056.xml.tmp-" + std::to_string(::getpid())));
  Notices notices;
  EXPECT_EQ(fixZoneContents(u"new", widePath(dir.path()), {34, 12, 56, 7}, notices),
            FixResult::RewriteFailed);
  EXPECT_EQ(notices.lines, std::vector<std::string>{"cannot create " + page.string() + ".tmp-" +
                                                    std::to_string(::getpid())});
  EXPECT_EQ(zftest::readFile(page), kPage);
}
