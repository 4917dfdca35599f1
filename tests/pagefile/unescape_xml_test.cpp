/*
 * Checks that unescapeXml replaces the five named entities and numeric character references in a
 * single pass, leaves anything else untouched, and undoes escapeXml.
 */
#include "pagefile/unescape_xml.h"

#include <gtest/gtest.h>

#include "pagefile/zone_line_writer.h"

TEST(UnescapeXml, ReadsEntitiesAndCharacterReferencesOnce) {
  // References to NUL, to a surrogate or beyond U+10FFFF name no usable character and stay as
  // text, as does an entity without its semicolon.
  const struct {
    std::u16string escaped;
    std::u16string text;
    const char* why;
  } kCases[] = {
      {u"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;", u"a & b <c> \"d\" 'e'", ""},
      {u"&amp;amp;", u"&amp;", "one pass: the result is not read again"},
      {u"&#1576;&#x628;&#X628;", u"\u0628\u0628&#X628;", "decimal and lower-case x only"},
      {u"&#x1F600;", u"\U0001F600", "above U+FFFF: a surrogate pair"},
      {u"AT&T &amp &unknown; &#0; &#xD800; &#x110000;", u"AT&T &amp &unknown; &#0; &#xD800; "
       u"&#x110000;", "left as they are"},
      {u"\u0627\u0644", u"\u0627\u0644", "Arabic without references"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(unescapeXml(c.escaped), c.text);
  }
  // The text already contains an entity, so a second pass would turn it into a bare ampersand and
  // break the round trip.
  const std::u16string text = u"<a href=\"x\">&amp;'</a>";
  EXPECT_EQ(unescapeXml(escapeXml(text)), text);
}
