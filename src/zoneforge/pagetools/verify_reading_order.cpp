/*
 * Splits the transcription into words, loads the page's zones into tables of successors and
 * predecessors keyed by zone number, finds the one zone that starts a chain and walks it in step
 * with the words. A failed check writes its message and returns, so the walk runs only with at
 * least one word and exactly one start. In both tables 0 means "no zone", whether it was stored or
 * the key is absent.
 */
#include "verify_reading_order.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <vector>

#include "pagefile/attributes.h"
#include "pagefile/page_document.h"
#include "pagefile/text_lines.h"
#include "pagefile/zone_attributes.h"
#include "pagefile/zone_line_writer.h"

namespace {

bool isSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::vector<std::u16string> readWords(const std::u16string& textPath) {
  std::vector<std::u16string> words;
  for (const auto& line : readTextLines(textPath)) {
    size_t pos = 0;
    for (;;) {
      while (pos < line.size() && isSpace(line[pos])) ++pos;
      if (pos == line.size()) break;
      const size_t start = pos;
      while (pos < line.size() && !isSpace(line[pos])) ++pos;
      words.push_back(line.substr(start, pos - start));
    }
  }
  return words;
}

// zoneNumber reads an id or successor as toInt does ("12abc" is 12); a missing value, and one
// that does not begin with a number, gives -1.
int zoneNumber(const std::u16string& line, AttributeKey key) {
  return toInt(narrow(getAttribute(line, key)));
}

int valueOr0(const std::map<int, int>& table, int key) {
  const auto it = table.find(key);
  return it == table.end() ? 0 : it->second;
}

}  // namespace

void verifyReadingOrder(const std::u16string& pagePath, const std::u16string& textPath,
                        std::ostream& out) {
  const std::vector<std::u16string> words = readWords(textPath);
  if (words.empty()) {
    out << "cannot open source txt\n";
    return;
  }

  const PageDocument page(pagePath);
  std::map<int, int> successorOf;
  std::map<int, int> predecessorOf;
  std::map<int, const std::u16string*> lineOf;
  int maxValue = 0;
  for (const auto& line : page.zoneLines) {
    const int id = zoneNumber(line, kIdExact);
    int next = zoneNumber(line, kNextZoneId);
    if (getAttribute(line, kStatus) == u"EXTRA") {
      if (next != -1) {
        out << "Zone " << id << " : Extra in Stream\n";
        return;
      }
      continue;
    }
    // A zone without a successor reads as -1 and is stored as 0, so chain ends are recorded too,
    // under predecessorOf[0].
    if (next < 0) next = 0;
    successorOf[id] = next;
    predecessorOf[next] = id;
    // The pointer refers into page.zoneLines, so `page` must stay alive and unchanged until the
    // walk is over.
    lineOf[id] = &line;
    maxValue = std::max({maxValue, id, next});
  }

  // Only ids that have an entry can have a successor, so the ids from 0 to maxValue are
  // visited through the table rather than one by one.
  std::vector<int> starts;
  for (auto it = successorOf.lower_bound(0); it != successorOf.end() && it->first <= maxValue;
       ++it) {
    // For zones 1 to 2 to 3, where 3 ends the chain, only 1 has a successor and no predecessor. In
    // the loop 1 to 2 to 3 to 1 every zone is named by another, so there is no start, and the
    // three distinct successors make it a cycle.
    if (it->second != 0 && valueOr0(predecessorOf, it->first) == 0) starts.push_back(it->first);
  }
  if (starts.size() > 1) {
    for (int start : starts) out << "Zone " << start << ": Multiple Reading Orders\n";
    return;
  }
  if (starts.empty()) {
    out << (predecessorOf.size() > 2 ? "Cycle Found in Reading Order" : "No Reading Order Found")
        << "\n";
    return;
  }

  int cur = starts.front();
  for (size_t k = 0; k < words.size(); ++k) {
    const auto line = lineOf.find(cur);
    const std::u16string contents =
        line == lineOf.end() ? std::u16string() : getAttribute(*line->second, kContents);
    const int next = valueOr0(successorOf, cur);
    // The zone of the last word may end the chain, so the missing successor counts only while
    // words remain.
    if (next == 0 && k + 1 != words.size() && cur > 0) {
      out << "Zone " << cur << " : Reading Order Incomplete\n";
      return;
    }
    if (!(contents == escapeXml(words[k]) || contents == words[k] || cur <= 0)) {
      out << "Zone " << cur << " : Content Mismatch \n";
      return;
    }
    cur = next;
  }
  out << "99999\n";
}
