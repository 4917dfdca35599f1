/*
 * Checks the line reader and the text writer, first apart and then together. The reader finds the
 * encoding from the first bytes, splits the text at CR, LF or CR LF and hands out UTF-16 lines;
 * the writer turns UTF-16 or narrow text into the chosen encoding. Most tests go through readAll
 * and written, which hide the temporary file and compare whole results. The writer buffers its
 * output, so a file is compared only after the writer has been closed or destroyed.
 */
#include "pagefile/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "cli_harness.h"
#include "pagefile/path_text.h"
#include "wide_path.h"

namespace {


// readAll gives every line readLine hands out for a file holding `bytes`.
std::vector<std::u16string> readAll(const std::string& bytes, TextEncoding* detected = nullptr) {
  zftest::TempDir dir;
  zftest::writeFile(dir.file("in.txt"), bytes);
  TextFileReader in(widePath(dir.file("in.txt")));
  std::vector<std::u16string> lines;
  std::u16string line;
  while (in.readLine(line)) lines.push_back(line);
  if (detected != nullptr) *detected = in.textEncoding();
  return lines;
}

// written gives the bytes of a file written by `write` in `encoding`.
template <typename Write>
std::string written(int encoding, Write write) {
  zftest::TempDir dir;
  {
    // The inner block ends the writer before the file is read; otherwise buffered text could be
    // missing from the result.
    TextFileWriter out(widePath(dir.file("out.txt")), encoding);
    write(out);
  }
  return zftest::readFile(dir.file("out.txt"));
}

}  // namespace

TEST(TextFileReader, LinesAndLineEnds) {
  using V = std::vector<std::u16string>;
  // A line end always opens another line, so text with n line ends gives n + 1 lines, and an empty
  // file gives one empty line. CR LF counts once, LF CR twice. The NUL case passes its length
  // because a plain literal would stop at the first NUL.
  const struct {
    const char* name;
    std::string bytes;
    V lines;
  } kCases[] = {
      {"empty file", "", V{u""}},
      {"byte-order mark only", "\xEF\xBB\xBF", V{u""}},
      {"no final line end", "a\r\nb", V{u"a", u"b"}},
      {"final CR LF gives an empty last line", "a\r\nb\r\n", V{u"a", u"b", u""}},
      {"two LF", "a\n\nb", V{u"a", u"", u"b"}},
      {"leading CR LF", "\r\na", V{u"", u"a"}},
      {"lone CR", "a\rb", V{u"a", u"b"}},
      {"LF CR is two line ends", "a\n\rb", V{u"a", u"", u"b"}},
      {"CR at the very end", "a\r", V{u"a", u""}},
      {"NUL bytes stay", std::string("a\0b\n\0", 5),
       V{std::u16string(u"a\0b", 3), std::u16string(u"\0", 1)}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readAll(c.bytes), c.lines);
  }
}

TEST(TextFileReader, DetectsTheEncoding) {
  using V = std::vector<std::u16string>;
  // FF FE and FE FF select UTF-16, and EF BB without BF selects ANSI; the other rows read as
  // UTF-8, with or without a mark. In the odd-length case 61 00 gives "a" and the lone 62 has no
  // partner, so it is dropped.
  const struct {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    V lines;
  } kCases[] = {
      {"UTF-8 with mark", "\xEF\xBB\xBF\xD8\xA7" "b", kEncodingUtf8, V{u"\u0627b"}},
      {"UTF-8 without mark", "\xD8\xA7\r\n", kEncodingUtf8, V{u"\u0627", u""}},
      {"UTF-16 little-endian", std::string("\xFF\xFE" "a\0\r\0\n\0\x27\x06", 10),
       kEncodingUtf16LittleEndian, V{u"a", u"\u0627"}},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0a\0\n\x06\x27", 8), kEncodingUtf16BigEndian,
       V{u"a", u"\u0627"}},
      {"UTF-16 odd final byte is lost", std::string("\xFF\xFE" "a\0b", 5),
       kEncodingUtf16LittleEndian, V{u"a"}},
      {"UTF-16 mark only", "\xFE\xFF", kEncodingUtf16BigEndian, V{u""}},
      // EF BB without BF: ANSI (Windows-1256) from the first byte, EF and BB included
      {"EF BB then A", "\xEF\xBB\x41", kEncodingAnsi, V{u"\u00EF\u00BB" "A"}},
      {"ANSI Arabic", "\xEF\xBB\xC7\xE1\r\n\x81", kEncodingAnsi, V{u"\u00EF\u00BB\u0627\u0644", u"\u067E"}},
      {"EF BB at the end", "\xEF\xBB", kEncodingAnsi, V{u"\u00EF\u00BB"}},
      {"single byte", "x", kEncodingUtf8, V{u"x"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Differs from the value expected in the UTF-8 and UTF-16 rows, so a match there shows that it
    // was really set.
    TextEncoding detected = kEncodingAnsi;
    EXPECT_EQ(readAll(c.bytes, &detected), c.lines);
    EXPECT_EQ(detected, c.encoding);
  }
}

TEST(TextFileReader, MalformedUtf8) {
  using V = std::vector<std::u16string>;
  // The two-byte cases follow from combining the bits unchecked: C3 41 gives C0 + 01 = U+00C1, and
  // C3 0A gives C0 + 0A = U+00CA. The line feed is used up as part of that character, so no line
  // ends there. A sequence cut off by the end of the file is dropped without a U+FFFD.
  const struct {
    const char* name;
    std::string bytes;
    V lines;
  } kCases[] = {
      {"stray continuation byte", "\x80x", V{u"\uFFFDx"}},
      {"lead byte FF", "\xFF", V{u"\uFFFD"}},
      // four-byte sequences are not decoded: one U+FFFD per byte
      {"four-byte sequence", "\xF0\x9F\x98\x80", V{u"\uFFFD\uFFFD\uFFFD\uFFFD"}},
      // continuation bytes are not checked for their 10 prefix
      {"two-byte lead before ASCII", "\xC3\x41", V{u"\u00C1"}},
      {"two-byte lead swallows the line end", "\xC3\n" "b", V{u"\u00CA" "b"}},
      {"character cut off by the end", "a\xE0\xA0", V{u"a"}},
      // a surrogate pair written as two three-byte sequences reads back as the pair
      {"surrogates one by one", "\xED\xA0\xBD\xED\xB8\x80", V{u"\xD83D\xDE00"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readAll(c.bytes), c.lines);
  }
}

TEST(TextFileReader, LongLinesComeBackWhole) {
  // Lengths around the 1023-character chunk and the 1024-byte buffer, and well beyond.
  for (std::size_t length : {1022u, 1023u, 1024u, 1025u, 2046u, 5000u}) {
    SCOPED_TRACE(length);
    const std::string ascii(length, 'x');
    // A second line of the same length shows that nothing left over from the first one runs into
    // it.
    EXPECT_EQ(readAll(ascii + "\r\n" + ascii),
              (std::vector<std::u16string>{std::u16string(length, u'x'),
                                           std::u16string(length, u'x')}));
    // After the three-byte mark, two- and three-byte characters straddle the buffer refill.
    std::string arabic, euro;
    for (std::size_t i = 0; i < length; ++i) arabic += "\xD8\xA7", euro += "\xE2\x82\xAC";
    // Counting the mark, a block of 1024 bytes has 1021 left for text: 510 two-byte characters and
    // one odd byte, or 340 three-byte characters and one odd byte. Either way a character is
    // split.
    EXPECT_EQ(readAll("\xEF\xBB\xBF" + arabic),
              std::vector<std::u16string>{std::u16string(length, u'\u0627')});
    EXPECT_EQ(readAll("\xEF\xBB\xBF" + euro),
              std::vector<std::u16string>{std::u16string(length, u'\u20AC')});
  }
}

TEST(TextFileReader, PipeIsReadFromItsFirstByte) {
  // A pipe cannot be sought back to its start: the bytes looked at for a byte-order mark must
  // still be handed out as text.
  using V = std::vector<std::u16string>;
  const struct {
    const char* name;
    std::string bytes;
    V lines;
  } kCases[] = {
      {"no byte-order mark", "ab\r\ncd", V{u"ab", u"cd"}},
      {"EF BB then A", "\xEF\xBB\x41\n", V{u"\u00EF\u00BB" "A", u""}},
      {"single byte", "x", V{u"x"}},
      {"with a mark", "\xEF\xBB\xBF" "ab", V{u"ab"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    zftest::TempDir dir;
    const auto fifo = dir.file("pipe.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until someone opens it for reading, so writing on this
    // thread before the reader exists would hang the test.
    std::thread writer([&] { zftest::writeFile(fifo, c.bytes); });  // waits for the reader
    std::vector<std::u16string> lines;
    {
      TextFileReader in(widePath(fifo));
      std::u16string line;
      while (in.readLine(line)) lines.push_back(line);
    }
    // The thread uses fifo and c by reference, and destroying a std::thread that has not been
    // joined ends the program, so the join comes before anything goes out of scope.
    writer.join();
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(TextFileReader, UnreadableFileReadsAsEmpty) {
  zftest::TempDir dir;
  // A missing file and a folder must behave alike. Neither gives a line, whereas an existing empty
  // file gives one.
  for (const auto& path : {dir.file("missing.txt"), dir.path()}) {
    SCOPED_TRACE(path.string());
    TextFileReader in(widePath(path));
    EXPECT_FALSE(in.isOpen());
    // A text of its own, so that a reader clearing the line on failure would be noticed.
    std::u16string line = u"unchanged";
    EXPECT_FALSE(in.readLine(line));
    EXPECT_EQ(line, u"unchanged");
  }
}

TEST(TextFileReader, LineIsLeftUnchangedAtTheEnd) {
  zftest::TempDir dir;
  zftest::writeFile(dir.file("in.txt"), "a\r\nlast");
  TextFileReader in(widePath(dir.file("in.txt")));
  std::u16string line;
  ASSERT_TRUE(in.readLine(line));
  ASSERT_TRUE(in.readLine(line));
  EXPECT_FALSE(in.readLine(line));
  EXPECT_EQ(line, u"last");
  // Asking again after the end must go on returning false.
  EXPECT_FALSE(in.readLine(line));
}

TEST(TextFileWriter, MarksAndLineEndsPerEncoding) {
  const struct {
    // An int rather than TextEncoding, so that a value outside the enumeration can be passed.
    int encoding;
    std::string bytes;
  } kCases[] = {
      {kEncodingUtf8, "\xEF\xBB\xBF" "abc\r\n"},
      {kEncodingUtf16LittleEndian, std::string("\xFF\xFE" "a\0b\0c\0\r\0\n\0", 12)},
      {kEncodingUtf16BigEndian, std::string("\xFE\xFF\0a\0b\0c\0\r\0\n", 12)},
      {kEncodingAnsi, "abc\r\n"},
      {7, "\xEF\xBB\xBF" "abc\r\n"},  // an unknown value writes UTF-8
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.encoding);
    // The same five code units in each encoding: 10 bytes plus a two-byte mark in UTF-16, 5 bytes
    // plus a three-byte mark in UTF-8, and 5 bytes without a mark in ANSI.
    EXPECT_EQ(written(c.encoding,
                      [](TextFileWriter& out) {
                        out.writeText(u"abc");
                        out.writeLineEnd();
                      }),
              c.bytes);
  }
}

TEST(TextFileWriter, Utf8OneCodeUnitAtATime) {
  // Each half of a surrogate pair is encoded by itself, giving six bytes where standard UTF-8 has
  // four; the reader joins them again. U+07FF is the last character that fits two bytes and U+0800
  // the first that needs three. Text ends at a NUL even when the string is longer, so "cd" is not
  // written.
  const struct {
    const char* name;
    std::u16string text;
    std::string bytes;
  } kCases[] = {
      {"alef", u"\u0627", "\xD8\xA7"},
      {"e acute", u"\u00E9", "\xC3\xA9"},
      {"boundary 7FF/800", u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
      {"surrogate pair as two sequences", u"\xD83D\xDE00", "\xED\xA0\xBD\xED\xB8\x80"},
      {"stops at NUL", std::u16string(u"ab\0cd", 5), "ab"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(written(kEncodingUtf8, [&](TextFileWriter& out) { out.writeText(c.text); }),
              "\xEF\xBB\xBF" + c.bytes);
  }
}

TEST(TextFileWriter, NarrowTextAndTheAnsiCodePage) {
  // Narrow text goes through Windows-1256 unless the file itself is ANSI.
  EXPECT_EQ(written(kEncodingUtf8, [](TextFileWriter& out) { out.writeText("id=\"\xC7\""); }),
            "\xEF\xBB\xBF" "id=\"\xD8\xA7\"");
  EXPECT_EQ(written(kEncodingAnsi, [](TextFileWriter& out) { out.writeText("\xC7\xFF"); }),
            "\xC7\xFF");
  EXPECT_EQ(written(kEncodingUtf16LittleEndian, [](TextFileWriter& out) { out.writeText("\xC7"); }),
            std::string("\xFF\xFE\x27\x06", 4));

  zftest::TempDir dir;
  TextFileWriter out(widePath(dir.file("ansi.txt")), kEncodingAnsi);
  // Wide text takes the opposite way into an ANSI file: U+0627 and U+0644 become C7 and E1.
  out.writeText(u"\u0627\u0644 ");
  EXPECT_FALSE(out.lostCharacters());
  out.writeText(u"\u4E00");  // not in the code page: the default character
  EXPECT_TRUE(out.lostCharacters());
  // The writer is still in scope, so it must be closed before the file is read back.
  out.close();
  EXPECT_EQ(zftest::readFile(dir.file("ansi.txt")), "\xC7\xE1 ?");
}

TEST(TextFileWriter, LargeOutputPassesThroughTheBufferIntact) {
  std::string expected = "\xEF\xBB\xBF";
  const std::string bytes = written(kEncodingUtf8, [&](TextFileWriter& out) {
    for (int i = 0; i < 700; ++i) {
      // The letter changes from line to line, so a block written twice, dropped or out of place
      // would show up in the comparison.
      out.writeText(u"\u0627" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
      out.writeLineEnd();
      expected += "\xD8\xA7" + std::string(1, static_cast<char>('a' + i % 26)) + "\r\n";
    }
  });
  // Five bytes a line: two for alef, one for the letter, two for CR LF. With the mark that makes
  // 3503.
  EXPECT_EQ(bytes.size(), 3u + 700u * 5u);
  EXPECT_EQ(bytes, expected);
}

TEST(TextFileWriter, UncreatableFileWritesNothingAndDoesNotCrash) {
  zftest::TempDir dir;
  // The parent folder does not exist, so the file cannot be created.
  const auto path = dir.file("no-such-folder") / "out.txt";
  TextFileWriter out(widePath(path), kEncodingUtf8);
  EXPECT_FALSE(out.isOpen());
  // Enough text to go well past a small buffer, so that writing without a file is tried as well as
  // collecting text.
  for (int i = 0; i < 3000; ++i) {
    out.writeText(u"\u0627bc");
    out.writeText("narrow");
    out.writeLineEnd();
  }
  out.close();
  // Closing twice must do no harm.
  out.close();
  EXPECT_FALSE(out.wroteEverything());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TextFileWriter, WroteEverythingTellsWhetherTheWholeTextReachedTheFile) {
  const struct {
    std::string path;  // empty: a file in a fresh folder
    bool expected;
    const char* why;
  } kCases[] = {
      {"", true, "an ordinary file"},
      // Every write to this device fails with "no space left", at the latest when the buffer is
      // written out on close.
      {"/dev/full", false, "a full disk"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // Skipping leaves the whole test, not just this round, so the device that may be absent has to
    // stay the last case.
    if (!c.path.empty() && !std::filesystem::exists(c.path)) GTEST_SKIP() << "no " << c.path;
    zftest::TempDir dir;
    const std::string path = c.path.empty() ? dir.file("out.txt").string() : c.path;
    TextFileWriter out(widePath(path), kEncodingUtf8);
    // Opening the full device succeeds; the failure shows up only once bytes are written.
    ASSERT_TRUE(out.isOpen());
    // Six bytes a line, 18000 in all besides the mark.
    for (int i = 0; i < 3000; ++i) {
      out.writeText(u"\u0627bc");
      out.writeLineEnd();
    }
    // The answer is asked for after closing because the last buffered bytes are written out there
    // and may still fail.
    out.close();
    EXPECT_EQ(out.wroteEverything(), c.expected);
  }
}

TEST(TextFile, WrittenLinesReadBack) {
  zftest::TempDir dir;
  // An empty line, a surrogate pair and a line of 3000 characters are the shapes most likely to be
  // changed on the way.
  const std::vector<std::u16string> lines = {u"<DL_ZONE contents=\"\u0627\u0644\">", u"",
                                             u"\xD83D\xDE00", std::u16string(3000, u'\u0628')};
  // ANSI is left out because its code page has no place for the surrogate pair.
  for (int encoding : {kEncodingUtf8, kEncodingUtf16LittleEndian, kEncodingUtf16BigEndian}) {
    SCOPED_TRACE(encoding);
    {
      TextFileWriter out(widePath(dir.file("t.txt")), encoding);
      for (const auto& l : lines) {
        out.writeText(l);
        out.writeLineEnd();
      }
    }
    TextFileReader in(widePath(dir.file("t.txt")));
    EXPECT_EQ(in.textEncoding(), encoding);
    std::vector<std::u16string> back;
    std::u16string line;
    while (in.readLine(line)) back.push_back(line);
    std::vector<std::u16string> expected = lines;
    // The last written line end opens one more, empty line for the reader, so the result is one
    // line longer than the input.
    expected.push_back(u"");
    EXPECT_EQ(back, expected);
  }
}
