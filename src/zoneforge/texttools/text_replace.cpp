#include "text_replace.h"

#include <algorithm>
#include <ostream>

#include "pagefile/path_text.h"
#include "pagefile/text_file.h"
#include "text_lines.h"

namespace {

// ruleText shows a rule in messages: its two texts as UTF-8, each in double quotes.
std::string ruleText(const ReplaceRule& rule) {
  std::string text = "\"";
  text += pathBytes(rule.find);
  text += "\" -> \"";
  text += pathBytes(rule.replacement);
  text += '"';
  return text;
}

}  // namespace

std::vector<ReplaceRule> readReplaceRules(const std::u16string& path) {
  std::vector<ReplaceRule> rules;
  TextFileReader reader(path);
  ReplaceRule rule;
  while (reader.readLine(rule.find) && !rule.find.empty()) {
    if (!reader.readLine(rule.replacement) || rule.replacement.empty()) break;
    rules.push_back(rule);
  }
  return rules;
}

bool feedsItself(const ReplaceRule& rule) {
  return rule.replacement.find(rule.find) != std::u16string::npos;
}

bool applyRule(const ReplaceRule& rule, std::u16string& line) {
  if (rule.find.empty() || feedsItself(rule)) return false;
  const std::u16string before = line;
  const size_t maxLength = std::max(kMaxRuleLength, 2 * line.size());
  // No occurrence starts before the previous one, except one that overlaps the text just
  // inserted, so each search resumes a little before the last replacement instead of at the
  // start of the line; the result is the same.
  size_t from = 0;
  for (size_t steps = 0;; ++steps) {
    const size_t at = line.find(rule.find, from);
    if (at == std::u16string::npos) return true;
    if (steps == kMaxRuleSteps ||
        line.size() - rule.find.size() + rule.replacement.size() > maxLength) {
      line = before;
      return false;
    }
    line.replace(at, rule.find.size(), rule.replacement);
    from = at + 1 >= rule.find.size() ? at + 1 - rule.find.size() : 0;
  }
}

void replaceText(const std::u16string& rulePath, const std::u16string& inputPath,
                 const std::u16string& outputPath, std::ostream& messages) {
  std::vector<ReplaceRule> rules;
  for (const ReplaceRule& rule : readReplaceRules(rulePath)) {
    if (feedsItself(rule)) {
      messages << "rule refused, its replacement holds the text it finds: " << ruleText(rule)
               << "\n";
      continue;
    }
    rules.push_back(rule);
  }
  std::vector<std::u16string> lines = readTextLines(inputPath);
  for (size_t i = 0; i < lines.size(); ++i) {
    for (const ReplaceRule& rule : rules) {
      if (!applyRule(rule, lines[i])) {
        messages << "rule given up on line " << i + 1 << ", it does not come to an end: "
                 << ruleText(rule) << "\n";
      }
    }
  }
  writeTextLines(outputPath, lines);
}
