/*
 * Carries file names between command-line bytes and UTF-16 so that the same bytes come back when a
 * file is opened. decodeArgument asks sequenceLength at each position and either emits the code
 * point or escapes one byte. pathBytes reverses this through appendUtf8, and both open functions
 * go through pathBytes. The round trip holds because well-formed input can't yield a lone
 * surrogate, so one in the escape range can only mean a stray byte.
 */
#include "pagefile/path_text.h"

#include <sys/stat.h>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // a stray byte b becomes U+DC00 + b (b >= 0x80)

// sequenceLength returns the length of the well-formed UTF-8 sequence starting at `i` and its
// code point, or 0 when the bytes there do not form one.
int sequenceLength(std::string_view s, std::size_t i, char32_t& cp) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  int len;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    // C0 and C1 could only start overlong forms, and leads above F4 only code points beyond
    // U+10FFFF, so they fall through to 0.
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (int k = 1; k < len; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The minimum rejects overlong forms such as E0 80 80. Encoded surrogates must fail too: ED B2
  // 80 would give U+DC80, which pathBytes would turn into the single byte 80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string decodeArgument(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t cp = 0;
    const int len = sequenceLength(bytes, i, cp);
    if (len == 0) {
      // Bytes below 0x80 never get here, so the result stays in U+DC80..U+DCFF. Only one byte is
      // consumed and the next is tried afresh: E2 41 gives U+DCE2, then 'A'.
      out += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i]));
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  return out;
}

std::string pathBytes(std::u16string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char16_t u = path[i];
    // Pairs must be tested before escapes, because the low half of a real pair can lie in the
    // escape range: U+1F480 is D83D DC80.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < path.size() && path[i + 1] >= 0xDC00 &&
        path[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (path[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xDC80 && u <= 0xDCFF) {
      out += static_cast<char>(u - kEscapeBase);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

std::FILE* openForReading(std::u16string_view path) {
  std::FILE* f = std::fopen(pathBytes(path).c_str(), "rb");
  if (f == nullptr) return nullptr;
  struct stat info;
  // Opening a folder for reading can succeed on POSIX systems, so the open handle itself is
  // checked.
  if (fstat(fileno(f), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

std::FILE* openForWriting(std::u16string_view path) {
  return std::fopen(pathBytes(path).c_str(), "wb");
}
