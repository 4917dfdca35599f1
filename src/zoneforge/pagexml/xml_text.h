#pragma once
// Text between the wide strings of zoneforge and the UTF-8 of the XML library.

#include <string>
#include <string_view>

// toXmlText encodes wide text as UTF-8 holding only characters XML 1.0 allows: surrogate pairs
// become one four-byte character; a lone surrogate, U+FFFE, U+FFFF and control characters other
// than tab, line feed and carriage return become U+FFFD, so the XML library never refuses the
// text or writes a document that no reader accepts.
std::string toXmlText(std::u16string_view text);

// fromXmlText decodes the UTF-8 that the XML library hands out (always well-formed) to wide text,
// characters above U+FFFF as surrogate pairs.
std::u16string fromXmlText(std::string_view text);
