#include "pagefile/text_file.h"

#include <iconv.h>

#include <array>
#include <vector>

#include "pagefile/path_text.h"

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';

// AnsiCodePage is the ANSI code page of this platform: Windows-1256 (Arabic), one table built
// once through iconv and used both ways. A byte iconv does not map reads as U+FFFD; a code unit
// the table cannot hold is written as the default character '?'. Should iconv not know the
// code page, bytes map to U+0000..U+00FF, so reading and writing still agree.
class AnsiCodePage {
 public:
  static const AnsiCodePage& get() {
    static const AnsiCodePage table;
    return table;
  }
  char16_t toWide(unsigned char b) const { return toWide_[b]; }
  // toByte gives the byte of `u`, or false when the code page cannot hold it.
  bool toByte(char16_t u, unsigned char& b) const {
    if (u == 0) {
      b = 0;
      return true;
    }
    b = toByte_[u];
    return b != 0;
  }
  static constexpr unsigned char kDefaultChar = '?';

 private:
  AnsiCodePage() : toByte_(0x10000, 0) {
    iconv_t cd = iconv_open("UTF-16LE", "CP1256");
    for (int b = 0; b < 256; ++b) {
      char16_t u = static_cast<char16_t>(b);
      if (cd != reinterpret_cast<iconv_t>(-1)) {
        u = 0xFFFD;
        char in = static_cast<char>(b);
        unsigned char out[4] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
            outLeft == 2) {
          u = static_cast<char16_t>(out[0] | (out[1] << 8));
        }
      }
      toWide_[b] = u;
      if (b != 0 && u != 0xFFFD && toByte_[u] == 0) toByte_[u] = static_cast<unsigned char>(b);
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }

  std::array<char16_t, 256> toWide_{};
  std::vector<unsigned char> toByte_;
};

}  // namespace

// ---- TextFileBase ----

TextFileBase::~TextFileBase() { TextFileBase::close(); }

void TextFileBase::close() {
  if (file != nullptr && ownsFile) std::fclose(file);
  file = nullptr;
  ownsFile = false;
}

// ---- TextFileReader ----

TextFileReader::TextFileReader(std::u16string_view path) {
  file = openForReading(path);
  atFirstLine = true;
  hasPushback = false;
  if (file == nullptr) {
    // An unreadable file reads as empty, silently.
    atEnd = true;
    return;
  }
  ownsFile = true;
  detectEncoding();
}

TextFileReader::~TextFileReader() { close(); }

void TextFileReader::detectEncoding() {
  const unsigned char b0 = readByte();
  const unsigned char b1 = readByte();
  if (b0 == 0xFF && b1 == 0xFE && !atEnd) {
    encoding = kEncodingUtf16LittleEndian;
  } else if (b0 == 0xFE && b1 == 0xFF && !atEnd) {
    encoding = kEncodingUtf16BigEndian;
  } else if (b0 == 0xEF && b1 == 0xBB && !atEnd) {
    const unsigned char b2 = readByte();
    if (b2 == 0xBF && !atEnd) {
      encoding = kEncodingUtf8;
    } else {
      encoding = kEncodingAnsi;
      rewind();
    }
  } else {
    encoding = kEncodingUtf8;
    rewind();
  }
}

// rewind goes back to the first byte without seeking, so that pipes are read whole: it is only
// called while the encoding is detected, when the bytes read so far all come from the first
// fill of the buffer, which still holds the start of the file. readByte hands that fill out
// again when bufferPos is -1 but bufferCount is not 0.
void TextFileReader::rewind() {
  hasPushback = false;
  atEnd = false;
  bufferPos = -1;
  atFirstLine = true;
}

unsigned char TextFileReader::readByte() {
  if (bufferPos == -1 && bufferCount > 0) {
    bufferPos = 0;
  } else if (bufferPos == -1 || bufferPos == kBufferSize - 1) {
    const std::size_t n = std::fread(buffer, 1, kBufferSize, file);
    if (n == 0) {
      atEnd = true;
      return 0;
    }
    bufferCount = static_cast<int>(n);
    bufferPos = 0;
  } else if (++bufferPos >= bufferCount) {
    bufferPos = bufferCount;  // stays put on further reads at the end
    atEnd = true;
    return 0;
  }
  return buffer[bufferPos];
}

char16_t TextFileReader::readCharacter() {
  if (hasPushback) {
    hasPushback = false;
    return pushback;
  }
  switch (encoding) {
    case kEncodingAnsi:
      return readByte();
    case kEncodingUtf16LittleEndian: {
      const unsigned char lo = readByte();
      const unsigned char hi = readByte();
      return static_cast<char16_t>(lo | (hi << 8));
    }
    case kEncodingUtf16BigEndian: {
      const unsigned char hi = readByte();
      const unsigned char lo = readByte();
      return static_cast<char16_t>(lo | (hi << 8));
    }
    case kEncodingUtf8:
    default:
      break;
  }
  const unsigned char lead = readByte();
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    const unsigned char c1 = readByte();
    return static_cast<char16_t>(((lead & 0x1F) << 6) | (c1 & 0x3F));
  }
  if ((lead & 0xF0) == 0xE0) {
    const unsigned char c1 = readByte();
    const unsigned char c2 = readByte();
    return static_cast<char16_t>(((lead & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (c2 & 0x3F));
  }
  return 0xFFFD;  // a stray continuation byte, or a lead of four or more bits
}

bool TextFileReader::readLine(std::u16string& line) {
  if (atEnd) return false;
  char16_t ch = readCharacter();
  if (atFirstLine) {
    atFirstLine = false;
  } else {
    if (ch == kCR) ch = readCharacter();
    if (ch == kLF) ch = readCharacter();
  }
  line.clear();
  char16_t pending[kBufferSize];
  int count = 0;
  while (ch != kCR && ch != kLF && !atEnd) {
    pending[count++] = ch;
    if (count == kBufferSize - 1) {
      line.append(pending, count);
      count = 0;
    }
    ch = readCharacter();
  }
  line.append(pending, count);
  if (encoding == kEncodingAnsi) {
    const AnsiCodePage& ansi = AnsiCodePage::get();
    for (char16_t& u : line) u = ansi.toWide(static_cast<unsigned char>(u));
  }
  pushback = ch;
  hasPushback = true;
  return true;
}

// ---- TextFileWriter ----

TextFileWriter::TextFileWriter(std::u16string_view path, int encodingValue) {
  encoding = (encodingValue >= kEncodingAnsi && encodingValue <= kEncodingUtf8)
                 ? static_cast<TextEncoding>(encodingValue)
                 : kEncodingUtf8;
  bufferPos = -1;
  // A file that cannot be created gets nothing; later writes are dropped silently.
  file = openForWriting(path);
  if (file == nullptr) return;
  ownsFile = true;
  created = true;
  switch (encoding) {
    case kEncodingUtf16BigEndian:
      writeByte(0xFE), writeByte(0xFF);
      break;
    case kEncodingUtf16LittleEndian:
      writeByte(0xFF), writeByte(0xFE);
      break;
    case kEncodingUtf8:
      writeByte(0xEF), writeByte(0xBB), writeByte(0xBF);
      break;
    case kEncodingAnsi:
      break;
  }
}

TextFileWriter::~TextFileWriter() { close(); }

void TextFileWriter::close() {
  if (file != nullptr) {
    flushBuffer();
    if (std::fclose(file) != 0) writeFailed = true;
    file = nullptr;
    ownsFile = false;
  }
  TextFileBase::close();
}

void TextFileWriter::flushBuffer() {
  if (bufferPos >= 0) {
    const std::size_t count = static_cast<std::size_t>(bufferPos) + 1;
    if (std::fwrite(buffer, 1, count, file) != count) writeFailed = true;
  }
  bufferPos = -1;
}

void TextFileWriter::writeByte(unsigned char byte) {
  if (file == nullptr) return;
  if (bufferPos == kBufferSize - 1) flushBuffer();
  buffer[++bufferPos] = byte;
}

void TextFileWriter::writeCodeUnit(char16_t u) {
  switch (encoding) {
    case kEncodingAnsi: {
      unsigned char b;
      if (!AnsiCodePage::get().toByte(u, b)) {
        b = AnsiCodePage::kDefaultChar;
        charsLost = true;
      }
      writeByte(b);
      break;
    }
    case kEncodingUtf16BigEndian:
      writeByte(static_cast<unsigned char>(u >> 8));
      writeByte(static_cast<unsigned char>(u & 0xFF));
      break;
    case kEncodingUtf16LittleEndian:
      writeByte(static_cast<unsigned char>(u & 0xFF));
      writeByte(static_cast<unsigned char>(u >> 8));
      break;
    case kEncodingUtf8:
      if (u < 0x80) {
        writeByte(static_cast<unsigned char>(u));
      } else if (u < 0x800) {
        writeByte(static_cast<unsigned char>(0xC0 | (u >> 6)));
        writeByte(static_cast<unsigned char>(0x80 | (u & 0x3F)));
      } else {
        writeByte(static_cast<unsigned char>(0xE0 | (u >> 12)));
        writeByte(static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F)));
        writeByte(static_cast<unsigned char>(0x80 | (u & 0x3F)));
      }
      break;
  }
}

void TextFileWriter::writeText(std::u16string_view text) {
  if (file == nullptr) return;
  for (char16_t u : text) {
    if (u == 0) break;
    writeCodeUnit(u);
  }
}

void TextFileWriter::writeText(std::string_view text) {
  if (file == nullptr) return;
  if (encoding == kEncodingAnsi) {
    for (char c : text) writeByte(static_cast<unsigned char>(c));
    return;
  }
  const AnsiCodePage& ansi = AnsiCodePage::get();
  std::u16string wide(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    wide[i] = ansi.toWide(static_cast<unsigned char>(text[i]));
  }
  writeText(std::u16string_view(wide));
}

void TextFileWriter::writeLineEnd() {
  if (encoding == kEncodingAnsi) {
    writeByte(0x0D);
    writeByte(0x0A);
  } else {
    writeCodeUnit(kCR);
    writeCodeUnit(kLF);
  }
}
