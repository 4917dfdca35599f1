#pragma once
// Conversions between command-line bytes and the wide text the modes work with.
//
// On this platform the command line arrives as bytes, normally UTF-8. Handlers receive wide
// (UTF-16) text, and every file named by a wide path is opened by the path's original bytes:
// opening the narrowed form of a non-ASCII name would open or overwrite a different file.

#include <cstdio>
#include <string>
#include <string_view>

// decodeArgument turns command-line bytes into UTF-16 without losing anything: well-formed
// UTF-8 (shortest form, no encoded surrogates, at most U+10FFFF) is decoded, code points above
// U+FFFF as surrogate pairs; every byte that is not part of a well-formed sequence becomes the
// lone code unit U+DC00 + byte (U+DC80..U+DCFF). pathBytes gives the bytes back.
std::u16string decodeArgument(std::string_view bytes);

// pathBytes is the inverse of decodeArgument: surrogate pairs and other code units are encoded
// as UTF-8, and a lone U+DC80..U+DCFF becomes its original byte. Use it whenever a wide path is
// opened or handed to the image library. A lone surrogate outside that range (never produced by
// decodeArgument) is written as its three-byte form.
std::string pathBytes(std::u16string_view path);

// openForReading opens the file named by the wide `path` (by its original bytes) for reading
// in byte mode. It returns nullptr when the file cannot be opened or is a folder (a folder is
// never a readable file here, as on platforms whose file open refuses folders).
std::FILE* openForReading(std::u16string_view path);

// openForWriting creates (or truncates) the file named by the wide `path` in byte mode; it
// returns nullptr when that fails.
std::FILE* openForWriting(std::u16string_view path);
