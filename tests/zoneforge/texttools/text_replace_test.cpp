#include <gtest/gtest.h>

#include <sstream>

#include "cli_harness.h"
#include "pagefile/path_text.h"
#include "texttools/text_replace.h"
#include "wide_path.h"

using zftest::kBom;

namespace {
}  // namespace

TEST(TextReplace, RuleFileEndsAtEmptyLineOrMissingPartner) {
  const struct {
    const char* bytes;
    std::vector<ReplaceRule> expected;
  } kCases[] = {
      {"x\r\ny\r\n\r\np\r\nq\r\n", {{u"x", u"y"}}},  // the empty line ends the list
      {"a\nb\nc", {{u"a", u"b"}}},                    // third line has no partner
      {"a\nb\nc\n\n", {{u"a", u"b"}}},                // its partner is empty
      {"\xEF\xBB\xBF a \r\n\xD8\xA7\r\nk\r\nm", {{u" a ", u"\u0627"}, {u"k", u"m"}}},
      {"", {}},
  };
  zftest::TempDir dir;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bytes);
    zftest::writeFile(dir.file("rules.ini"), c.bytes);
    const auto rules = readReplaceRules(widePath(dir.file("rules.ini")));
    ASSERT_EQ(rules.size(), c.expected.size());
    for (size_t i = 0; i < rules.size(); ++i) {
      EXPECT_EQ(rules[i].find, c.expected[i].find);
      EXPECT_EQ(rules[i].replacement, c.expected[i].replacement);
    }
  }
  EXPECT_TRUE(readReplaceRules(widePath(dir.file("missing.ini"))).empty());
}

TEST(TextReplace, ApplyRuleRepeatsUntilNoOccurrenceIsLeft) {
  const struct {
    ReplaceRule rule;
    const char16_t* line;
    const char16_t* expected;
    bool finished;
  } kCases[] = {
      {{u"aa", u"a"}, u"aaaa", u"a", true},  // replacements take part in the next ones
      {{u"ab", u"ba"}, u"aabb", u"bbaa", true},
      {{u"x", u"yz"}, u"axbxc", u"ayzbyzc", true},
      {{u"q", u"r"}, u"abc", u"abc", true},
      {{u"ab", u"b"}, u"xaaab", u"xb", true},  // each new occurrence starts before the last
      {{u"ab", u"ca"}, u"abb", u"cca", true},
      {{u"a", u"aa"}, u"a", u"a", false},       // feeds itself: refused, line unchanged
      {{u"ab", u"bbaa"}, u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
       false},  // grows to 2^30 b's: given up, line as before
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(pathBytes(c.rule.find) + " -> " + pathBytes(c.rule.replacement));
    std::u16string line = c.line;
    EXPECT_EQ(applyRule(c.rule, line), c.finished);
    EXPECT_EQ(line, c.expected);
  }
}

TEST(TextReplace, ApplyRuleTakesALongLineInOnePass) {
  // 400,000 replacements, each in front of the whole rest of the line: shifting the rest for
  // every one of them would not come to an end in any reasonable time.
  std::u16string line(400000, u'a');
  line += u'b';
  EXPECT_TRUE(applyRule({u"aa", u"a"}, line));
  EXPECT_EQ(line, u"ab");
}

TEST(TextReplace, ReplaceTextAppliesRulesInOrderAndRefusesEndlessOnes) {
  zftest::TempDir dir;
  // "cd" to "ddcc" doubles the d's for every c in front of them: given up on the third line.
  const std::string growing = std::string(30, 'c') + "d";
  zftest::writeFile(dir.file("rules.ini"), "ab\nx\nk\nkk\nx\nz\ncd\nddcc\n");
  zftest::writeFile(dir.file("in.txt"), "ab k\r\nnothing here\r\n" + growing + " ab");
  std::ostringstream messages;
  replaceText(widePath(dir.file("rules.ini")), widePath(dir.file("in.txt")),
              widePath(dir.file("out.txt")), messages);
  EXPECT_EQ(zftest::readFile(dir.file("out.txt")),
            kBom + "z k\r\nnothing here\r\n" + growing + " z\r\n");
  EXPECT_EQ(messages.str(),
            "rule refused, its replacement holds the text it finds: \"k\" -> \"kk\"\n"
            "rule given up on line 3, it does not come to an end: \"cd\" -> \"ddcc\"\n");
}
