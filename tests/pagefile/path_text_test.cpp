/*
 * Checks the conversion between the raw bytes of a path and UTF-16 text, and the opening of files
 * through such text. A byte that is not part of valid UTF-8 becomes a lone low surrogate, DC00
 * plus the byte, so decodeArgument loses nothing and pathBytes can restore the original name.
 */
#include "pagefile/path_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli_harness.h"

TEST(PathText, DecodesUtf8AndEscapesStrayBytes) {
  // Each row is checked in both directions. Byte 80 becomes DC80 and comes back as 80; in a bad
  // sequence such as C0 80, both bytes are escaped separately.
  const struct {
    const char* name;
    std::string bytes;
    std::u16string wide;
  } kCases[] = {
      {"ascii", "in.xml", u"in.xml"},
      {"arabic two-byte", "\xD8\xA7.tif", u"\u0627.tif"},
      {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
      {"four-byte as a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"stray continuation byte", "a\x80" "b", u"a\xDC80" "b"},
      {"latin-1 byte", "\xE9t\xE9", u"\xDCE9t\xDCE9"},
      {"overlong NUL", "\xC0\x80", u"\xDCC0\xDC80"},
      {"encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
      {"truncated at the end", "x\xE2\x82", u"x\xDCE2\xDC82"},
      {"lead followed by ASCII", "\xD8" "A", u"\xDCD8" "A"},
      {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeArgument(c.bytes), c.wide);
    EXPECT_EQ(pathBytes(c.wide), c.bytes);
  }
}

TEST(PathText, EveryTwoByteSequenceRoundTrips) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
      // Covers all 65536 pairs; the assertion stops at the first mismatch instead of reporting
      // thousands.
      ASSERT_EQ(pathBytes(decodeArgument(bytes)), bytes) << a << " " << b;
    }
  }
}

TEST(PathText, OpensFilesByTheirOwnBytesAndRefusesFolders) {
  zftest::TempDir dir;
  const std::string name = "\xD8\xB5\xD9\x88\xD8\xB1\xD8\xA9.txt";  // an Arabic name
  const std::string stray = "\xFF\xFE.txt";                          // not UTF-8 at all
  zftest::writeFile(dir.file(name), "x");
  zftest::writeFile(dir.file(stray), "y");
  for (const std::string& n : {name, stray}) {
    SCOPED_TRACE(n);
    std::FILE* f = openForReading(decodeArgument(dir.file(n).string()));
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  EXPECT_EQ(openForReading(decodeArgument(dir.file("missing.txt").string())), nullptr);
  // A folder exists but has no text to read, so it must look like a missing file to the caller.
  EXPECT_EQ(openForReading(decodeArgument(dir.path().string())), nullptr);

  std::FILE* w = openForWriting(decodeArgument(dir.file(stray).string()));
  ASSERT_NE(w, nullptr);
  std::fputs("z", w);
  std::fclose(w);
  // Read back through the raw name: had the writer changed the stray bytes, "z" would be in
  // another file and this one would still hold "y".
  EXPECT_EQ(zftest::readFile(dir.file(stray)), "z");
}
