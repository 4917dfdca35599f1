#pragma once
// Reading a `contents` value as the text it stands for.

#include <string>
#include <string_view>

// unescapeXml turns the escaped form of a page-file value back into its text, for output that is
// no page file (PAGE-XML, where the XML library escapes again). It replaces &amp;, &lt;, &gt;,
// &quot;, &apos; and the character references &#N; and &#xH; in one left-to-right scan, so
// escapeXml followed by unescapeXml gives the text back.
// Notes:
//   1. Anything else after an ampersand, an unknown name or a reference without its semicolon
//      included, stays as it is ("AT&T" stays "AT&T").
//   2. A character reference to 0, to a surrogate or beyond U+10FFFF stays as it is; one above
//      U+FFFF becomes a surrogate pair.
std::u16string unescapeXml(std::u16string_view text);
