#pragma once
// Text files read line by line as wide text and written in a chosen encoding.
//
// Every text file of the system (page files, transcriptions, word lists, rule lists, tables) is
// read through TextFileReader and written through TextFileWriter. All writers of the system use
// kEncodingUtf8: a UTF-8 byte-order mark and CR LF line ends.
//
// The ANSI encoding (0) stands for the platform's narrow code page. On this platform it is
// Windows-1256 (Arabic), converted through iconv, with the same table for reading and writing.

#include <cstdio>
#include <string>
#include <string_view>

// TextEncoding is the encoding of a text file; the values are those stored and compared as int.
enum TextEncoding : int {
  kEncodingAnsi = 0,              // Windows-1256, no byte-order mark, line end 0D 0A
  kEncodingUtf16BigEndian = 1,    // byte-order mark FE FF, line end 00 0D 00 0A
  kEncodingUtf16LittleEndian = 2, // byte-order mark FF FE, line end 0D 00 0A 00
  kEncodingUtf8 = 3,              // byte-order mark EF BB BF, line end 0D 0A
};

// TextFileBase owns the byte file and the 1024-byte buffer shared by reading and writing. The
// file is opened and closed by the derived classes; the destructor of each class calls close.
class TextFileBase {
 public:
  TextFileBase(const TextFileBase&) = delete;
  TextFileBase& operator=(const TextFileBase&) = delete;
  virtual ~TextFileBase();

  // close closes the file when this object opened it. Calling it again does nothing.
  virtual void close();

  // isOpen is true while the file is open; false when it could not be opened or created.
  bool isOpen() const { return file != nullptr; }

  // textEncoding is the encoding given to the writer or detected by the reader.
  TextEncoding textEncoding() const { return encoding; }

  // lostCharacters is true once a wide-to-ANSI conversion had to use the default character.
  bool lostCharacters() const { return charsLost; }

  static constexpr int kBufferSize = 1024;

 protected:
  TextFileBase() = default;

  TextEncoding encoding = kEncodingUtf8;
  std::FILE* file = nullptr;
  bool ownsFile = false;
  bool atEnd = false;           // a read found no more bytes, or the file could not be opened
  unsigned char buffer[kBufferSize] = {};
  int bufferPos = -1;           // last byte handed out (reading) or stored (writing); -1: none
  int bufferCount = 0;          // valid bytes in buffer after the last read
  unsigned char defaultChar = 0;  // 0 selects the code page's own default character
  bool charsLost = false;
  int codePage = 0;             // 0: the platform's ANSI code page (Windows-1256 here)
  bool hasPushback = false;
  char16_t pushback = 0;        // one character read ahead by readLine
  bool atFirstLine = true;      // while set, readLine does not skip a leading line end
};

// TextFileReader hands out a text file line by line as wide text, whatever its encoding.
// Notes:
//   1. The encoding is detected from the first bytes: FF FE UTF-16 little-endian, FE FF UTF-16
//      big-endian, EF BB BF UTF-8 (all skipped); EF BB followed by anything else is ANSI from
//      the first byte; anything else, a file shorter than two bytes included, is UTF-8 from the
//      first byte.
//   2. CR LF, a lone CR and a lone LF each end one line. A file that ends with a line end gives
//      one final empty line; an empty file (or one holding only a byte-order mark) gives one
//      empty line.
//   3. Malformed UTF-8 gives U+FFFD per lead byte it cannot use; a continuation byte is not
//      checked for its 10 prefix. A UTF-16 file with an odd final byte loses that byte; a
//      character cut off by the end of the file is dropped.
//   4. A file that cannot be opened reads as empty, silently: the first readLine returns false.
class TextFileReader : public TextFileBase {
 public:
  // TextFileReader opens `path` (a wide path, opened by its original bytes) for reading.
  explicit TextFileReader(std::u16string_view path);
  ~TextFileReader() override;

  // readLine stores the next line, without its line end, in `line` and returns true; at the end
  // of the file it returns false and leaves `line` unchanged. Lines of any length come back whole.
  bool readLine(std::u16string& line);

 private:
  void detectEncoding();
  void rewind();
  unsigned char readByte();
  char16_t readCharacter();
};

// TextFileWriter writes text in one encoding through the 1024-byte buffer.
// Notes:
//   1. The file is created (an existing one is truncated) and the byte-order mark of the
//      encoding is written at once.
//   2. UTF-8 is written one UTF-16 code unit at a time, so a surrogate pair becomes two
//      three-byte sequences (U+1F600 gives ED A0 BD ED B8 80).
//   3. A file that cannot be created gets nothing, silently: every later write is dropped.
class TextFileWriter : public TextFileBase {
 public:
  // TextFileWriter creates `path` (a wide path, opened by its original bytes) in `encoding`
  // (a TextEncoding value; an unknown value is treated as kEncodingUtf8).
  TextFileWriter(std::u16string_view path, int encoding);
  ~TextFileWriter() override;

  // writeText writes wide text up to its first NUL code unit.
  void writeText(std::u16string_view text);
  // writeText writes narrow text: its bytes as they are in the ANSI encoding, otherwise first
  // converted to wide text with the ANSI code page.
  void writeText(std::string_view text);
  // writeLineEnd writes CR then LF in the file's encoding.
  void writeLineEnd();
  // close writes the pending bytes and closes the file.
  void close() override;
  // wroteEverything is true when the file was created and every byte written so far reached
  // it: no short write, and, once closed, the file closed without error. Ask it after close to
  // know that the whole text is in the file.
  bool wroteEverything() const { return created && !writeFailed; }

 private:
  bool created = false;
  bool writeFailed = false;

  void writeByte(unsigned char byte);
  void writeCodeUnit(char16_t unit);
  void flushBuffer();
};
