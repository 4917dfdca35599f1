#pragma once
// Text replacement of -replace: a list of substitutions, read from a rule file, applied to every
// line of a text file.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// ReplaceRule is one substitution: every occurrence of `find` becomes `replacement`.
struct ReplaceRule {
  std::u16string find;
  std::u16string replacement;
};

// readReplaceRules reads the rule file at `path`: its lines in pairs, text to find then its
// replacement, both taken whole. The list ends at the end of the file, at a pair with an empty
// line, or at a pair without its second line. A missing file gives no rules.
std::vector<ReplaceRule> readReplaceRules(const std::u16string& path);

// feedsItself tells whether a rule's replacement holds its own text to find: repeating such a
// rule until no occurrence is left would never end.
bool feedsItself(const ReplaceRule& rule);

// kMaxRuleLength is the length, in code units, past which applyRule gives up on a line (or
// twice the line's own length, when that is more).
inline constexpr size_t kMaxRuleLength = 1 << 16;

// kMaxRuleSteps is the number of replacements in one line after which applyRule gives up.
inline constexpr size_t kMaxRuleSteps = 1 << 22;

// applyRule replaces the first occurrence of the rule's text in the line by its replacement, again
// and again, until none is left; text made by one replacement takes part in the next ("aa" to
// "a" turns "aaaa" into "a"). It returns true when it finished.
//   1. A rule that feedsItself changes nothing and gives false.
//   2. Some rules grow a line without bound, or for astronomically long, although their
//      replacement does not hold their text ("ab" to "bbaa" doubles the b's for every a in
//      front of them). A line that would grow past kMaxRuleLength, or that needs more than
//      kMaxRuleSteps replacements, is left as it was before the rule, and the result is false.
bool applyRule(const ReplaceRule& rule, std::u16string& line);

// replaceText applies every rule of the rule file at `rulePath`, in file order, to every line of
// the text at `inputPath`, and writes the lines to `outputPath` (UTF-8 with byte-order mark,
// CR LF). A rule that feedsItself is refused with one line on `messages` naming it, and the
// others still apply; a rule given up on a line (applyRule false) is reported on `messages` with
// the line number (from 1). An unreadable input reads as empty.
void replaceText(const std::u16string& rulePath, const std::u16string& inputPath,
                 const std::u16string& outputPath, std::ostream& messages);
