#include "text_replace.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "pagefile/path_text.h"
#include "pagefile/text_file.h"
#include "pagefile/text_lines.h"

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
  const std::u16string& find = rule.find;
  const std::u16string& replacement = rule.replacement;
  const size_t maxLength = std::max(kMaxRuleLength, 2 * line.size());
  // The line is taken one code unit at a time into `done`, which never holds an occurrence; the
  // first time `done` ends with one, that is the first occurrence of the whole line. It is
  // replaced and the replacement goes back in front of the rest, so that it can take part in
  // the next occurrence. Each code unit is moved once per pass instead of the whole line once
  // per replacement.
  std::u16string done;
  done.reserve(line.size());
  std::u16string pending(line.rbegin(), line.rend());  // the rest of the line, last unit first
  size_t steps = 0;
  while (!pending.empty()) {
    done += pending.back();
    pending.pop_back();
    if (done.size() < find.size() ||
        done.compare(done.size() - find.size(), find.size(), find) != 0) {
      continue;
    }
    if (steps == kMaxRuleSteps ||
        done.size() + pending.size() - find.size() + replacement.size() > maxLength) {
      return false;  // `line` is still as it was before the rule
    }
    ++steps;
    done.resize(done.size() - find.size());
    pending.append(replacement.rbegin(), replacement.rend());
  }
  line = std::move(done);
  return true;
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
