/*
 * Turns the zone lines of a page file into text lines with words and glyphs. Each zone line is
 * first parsed into a Zone, and the zones are then grouped by vertical overlap. If no group has
 * two zones and no zone names a successor, each zone is a whole line, and its tokens are divided
 * into words where its attributes allow it. Otherwise each zone is one word, and the successor
 * chains decide the order of words within a line and of the lines themselves. Cuts, their scores
 * and the tokens are matched by position, so their order matters throughout.
 */
#include "pagexml/zone_layout.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "pagefile/attributes.h"
#include "pagefile/cut_scores.h"
#include "pagefile/int_readers.h"
#include "pagefile/unescape_xml.h"
#include "pagefile/zone_attributes.h"

namespace {

// Zone is what layoutZones reads from one zone line.
struct Zone {
  PageBox box;
  std::u16string id;
  std::u16string next;                  // nextZoneID, empty when absent
  std::vector<std::u16string> tokens;   // contents split at spaces
  std::vector<int> cuts;                // offsets, ascending
  // Runs parallel to the sorted cuts: entry i belongs to cut i, which closingConfidence relies on.
  std::vector<double> cutScores;        // confidence of each of `cuts`, or empty
  bool hasWordBoundaries = false;       // a woffsets attribute is present
  std::set<int> wordBoundaries;         // its separator numbers
  bool hasStatus = false;
  std::optional<double> confidence;
  ZoneGeometry geometry;
};

// An absent attribute counts as 0. So does an empty one for which toInt gives -1, while a -1 that
// comes from actual text is kept.
int number(const std::u16string& line, AttributeKey key) {
  if (!hasAttribute(line, key)) return 0;
  const int value = toInt(narrow(getAttribute(line, key)));
  return value == -1 && getAttribute(line, key).empty() ? 0 : value;
}

// Runs of spaces and spaces at the ends give no empty tokens. For a and b with two spaces between
// them, the search finds a, skips the empty piece at 2 and finds b at 3. Empty text gives no
// tokens.
std::vector<std::u16string> splitTokens(const std::u16string& text) {
  std::vector<std::u16string> tokens;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t space = std::min(text.find(u' ', start), text.size());
    if (space > start) tokens.push_back(text.substr(start, space - start));
    start = space + 1;
  }
  return tokens;
}

std::optional<double> score(const std::u16string& line) {
  if (!hasAttribute(line, kAlignscoreExact)) return std::nullopt;
  const std::string text = narrow(getAttribute(line, kAlignscoreExact));
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number from 0 to 1, so 0.9x and 1.5 count as no score. The range
  // test is written in the negative so that NaN, which fails every comparison, is refused as well.
  if (error != std::errc() || end != text.data() + text.size() || !(value >= 0 && value <= 1)) {
    return std::nullopt;
  }
  return value;
}

Zone readZone(const std::u16string& line) {
  Zone zone;
  zone.box = toPageBox({number(line, kColExact), number(line, kRowExact),
                        number(line, kWidthExact), number(line, kHeightExact)});
  zone.id = getAttribute(line, kIdExact);
  if (hasAttribute(line, kNextZoneIdExact)) zone.next = getAttribute(line, kNextZoneIdExact);
  zone.tokens = splitTokens(unescapeXml(getAttribute(line, kContentsExact)));
  zone.cuts = readIntList(line, kOffsetsExact);
  // The scores are matched to the cuts while the cuts still stand in the order of the attribute;
  // once the cuts are sorted that pairing would be lost.
  if (const std::optional<std::vector<double>> scores = readCutScores(line)) {
    zone.cutScores = scoresInCutOrder(zone.cuts, *scores);
  }
  std::sort(zone.cuts.begin(), zone.cuts.end());
  zone.hasWordBoundaries = hasAttribute(line, kWoffsetsExact);
  for (const int k : readIntList(line, kWoffsetsExact)) zone.wordBoundaries.insert(k);
  zone.hasStatus = hasAttribute(line, kStatusExact);
  zone.confidence = score(line);
  zone.geometry = readZoneGeometry(line, 0, 0, nullptr);
  return zone;
}

std::u16string joined(const std::vector<std::u16string>& parts, std::u16string_view separator) {
  std::u16string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += separator;
    text += parts[i];
  }
  return text;
}

// readsLeftToRight tells whether every token is ASCII: token 0 then takes the leftmost part.
bool readsLeftToRight(const Zone& zone) {
  return std::all_of(zone.tokens.begin(), zone.tokens.end(),
                     [](const std::u16string& t) { return isAsciiText(t); });
}

// tokenBoxes gives the segment of each token between the cuts, in token order, or nothing
// when the cuts do not pair with the tokens.
std::vector<PageBox> tokenBoxes(const Zone& zone) {
  const size_t count = zone.tokens.size();
  // A zone with n tokens needs exactly n - 1 cuts. With any other number no token can be given a
  // place, and callers take the empty result as no boxes.
  if (count < 2 || zone.cuts.size() + 1 != count) return {};
  std::vector<int> edges = {0};
  // Cuts outside the zone are pulled to its edges, so a segment may have width 0 but not a
  // negative one.
  for (const int cut : zone.cuts) edges.push_back(std::clamp(cut, 0, std::max(zone.box.width, 0)));
  edges.push_back(std::max(zone.box.width, 0));
  const bool leftToRight = readsLeftToRight(zone);
  std::vector<PageBox> boxes;
  for (size_t k = 0; k < count; ++k) {
    // In text that is not all ASCII, token 0 takes the rightmost segment. With width 100 and cuts
    // at 30 and 70 the edges are 0, 30, 70 and 100, so token 0 of three spans 70 to 100 and token
    // 2 spans 0 to 30; in ASCII text it is the other way round.
    const size_t segment = leftToRight ? k : count - 1 - k;
    boxes.push_back({zone.box.col + edges[segment], zone.box.row,
                     edges[segment + 1] - edges[segment], zone.box.height});
  }
  return boxes;
}

// closingConfidence is the confidence of the cut after token k in reading order, if any.
std::optional<double> closingConfidence(const Zone& zone, size_t k) {
  const size_t count = zone.tokens.size();
  if (zone.cutScores.empty() || zone.cuts.size() + 1 != count || k + 1 >= count) return {};
  // Read from right to left, a token ends at its left edge. With three tokens and cuts at 30 and
  // 70, token 0 is closed by the cut at 70, which is index 3 - 2 - 0 = 1. The last token has no
  // cut after it.
  return zone.cutScores[readsLeftToRight(zone) ? k : count - 2 - k];
}

// Handles a zone that is a whole line. With word boundaries the tokens are pieces joined into
// words; without them each token is a word, listed separately only when the zone has a status
// attribute and usable boxes.
LayoutLine lineOfZone(const Zone& zone) {
  LayoutLine line;
  line.box = zone.box;
  line.confidence = zone.confidence;
  line.polygon = zone.geometry.polygon;
  line.baseline = zone.geometry.baseline;
  const std::vector<PageBox> boxes = tokenBoxes(zone);
  if (zone.hasWordBoundaries) {
    // Group the PAWs into words at the listed separators.
    std::vector<std::u16string> words;
    LayoutWord word;
    for (size_t k = 0; k < zone.tokens.size(); ++k) {
      word.text += zone.tokens[k];
      if (!boxes.empty()) {
        word.box = word.glyphs.empty() ? boxes[k] : unionBox(word.box, boxes[k]);
        word.glyphs.push_back({boxes[k], zone.tokens[k], closingConfidence(zone, k)});
        word.cutConfidence = word.glyphs.back().cutConfidence;
      }
      // A boundary number k closes the word after token k, and the last token closes one in any
      // case. Four tokens a, b, c, d with boundary 1 give the words ab and cd.
      if (k + 1 == zone.tokens.size() || zone.wordBoundaries.count(static_cast<int>(k))) {
        // The text is saved before the word is moved from. It is kept even without boxes, so the
        // line's text has its spaces although no words are listed.
        words.push_back(word.text);
        if (!boxes.empty()) line.words.push_back(std::move(word));
        word = LayoutWord();
      }
    }
    line.text = joined(words, u" ");
  } else {
    line.text = joined(zone.tokens, u" ");
    if (zone.hasStatus && !boxes.empty()) {
      for (size_t k = 0; k < zone.tokens.size(); ++k) {
        line.words.push_back(
            {boxes[k], zone.tokens[k], std::nullopt, {}, closingConfidence(zone, k), {}});
      }
    }
  }
  return line;
}

// Handles a zone that is a single word: its tokens are pieces of that word, so they are joined
// without a space and become its glyphs when they have boxes.
LayoutWord wordOfZone(const Zone& zone) {
  LayoutWord word;
  word.box = zone.box;
  word.text = joined(zone.tokens, u"");
  word.confidence = zone.confidence;
  word.polygon = zone.geometry.polygon;
  const std::vector<PageBox> boxes = tokenBoxes(zone);
  for (size_t k = 0; k < boxes.size(); ++k) {
    word.glyphs.push_back({boxes[k], zone.tokens[k], std::nullopt});
  }
  return word;
}

// The result is negative when there is a gap between the boxes, which keeps such a pair below the
// threshold in groupIntoLines.
long long verticalOverlap(const PageBox& a, const PageBox& b) {
  const long long top = std::max(a.row, b.row);
  const long long bottom = std::min(1LL * a.row + a.height, 1LL * b.row + b.height);
  return bottom - top;
}

// groupIntoLines puts each zone, in file order, into the line it overlaps most (by at least
// half the lower height), or into a new line.
std::vector<std::vector<size_t>> groupIntoLines(const std::vector<Zone>& zones) {
  std::vector<std::vector<size_t>> groups;
  std::vector<PageBox> boxes;
  for (size_t z = 0; z < zones.size(); ++z) {
    const PageBox& box = zones[z].box;
    // An index equal to the number of groups means that no line fits yet.
    size_t best = groups.size();
    double bestRatio = 0.5;
    for (size_t g = 0; g < groups.size(); ++g) {
      const int lower = std::max(1, std::min(box.height, boxes[g].height));
      // A zone on rows 10 to 30 against a line on rows 0 to 25 overlaps by 15; divided by the
      // lower height of 20 that is 0.75, enough to join. Columns play no part, and on equal ratios
      // the later line wins.
      const double ratio = static_cast<double>(verticalOverlap(box, boxes[g])) / lower;
      if (ratio >= bestRatio) {
        bestRatio = ratio;
        best = g;
      }
    }
    if (best == groups.size()) {
      groups.push_back({z});
      boxes.push_back(box);
    } else {
      groups[best].push_back(z);
      // The line's box grows with each zone it takes in, so the zones' order in the file can
      // influence the grouping.
      boxes[best] = unionBox(boxes[best], box);
    }
  }
  return groups;
}

// chainRanks numbers the zones along their nextZoneID chains (chains started by zones that no
// zone names, in file order), then the zones on no chain, in file order.
std::vector<size_t> chainRanks(const std::vector<Zone>& zones) {
  std::map<std::u16string, size_t> byId;
  std::set<std::u16string> named;
  for (size_t z = 0; z < zones.size(); ++z) {
    // When an id occurs twice, emplace keeps the first zone, and chains lead to that one.
    byId.emplace(zones[z].id, z);
    if (!zones[z].next.empty()) named.insert(zones[z].next);
  }
  // Twice the zone count lies above any rank handed out, so it can stand for a zone not yet
  // numbered.
  const size_t unranked = zones.size() * 2;
  std::vector<size_t> rank(zones.size(), unranked);
  size_t next = 0;
  for (size_t start = 0; start < zones.size(); ++start) {
    if (named.count(zones[start].id) || rank[start] != unranked) continue;
    // The walk ends at a zone that already has a rank, so chains that meet or loop back still
    // terminate. With A naming C and file order A, B, C, the ranks are A 0, C 1, B 2: a zone
    // without links counts as a chain of one.
    for (size_t z = start; rank[z] == unranked;) {
      rank[z] = next++;
      const auto it = byId.find(zones[z].next);
      if (zones[z].next.empty() || it == byId.end()) break;
      z = it->second;
    }
  }
  // What remains are zones that another zone names but no walk reached, such as those on a closed
  // ring, where there is no starting point.
  for (size_t z = 0; z < zones.size(); ++z) {
    if (rank[z] == unranked) rank[z] = next++;
  }
  return rank;
}

}  // namespace

std::vector<LayoutLine> layoutZones(const std::vector<std::u16string>& zoneLines) {
  std::vector<Zone> zones;
  for (const std::u16string& line : zoneLines) zones.push_back(readZone(line));

  std::vector<std::vector<size_t>> groups = groupIntoLines(zones);
  const bool chained = std::any_of(zones.begin(), zones.end(),
                                   [](const Zone& z) { return !z.next.empty(); });
  // One successor link or one shared line switches the whole page to word zones; the two readings
  // are not mixed.
  const bool wordZones =
      chained || std::any_of(groups.begin(), groups.end(),
                             [](const std::vector<size_t>& g) { return g.size() > 1; });
  std::vector<LayoutLine> lines;
  if (!wordZones) {
    for (const Zone& zone : zones) lines.push_back(lineOfZone(zone));
    return lines;
  }

  const std::vector<size_t> rank = chainRanks(zones);
  // The words are sorted first, because the lines are then ordered by the rank of their first
  // word. No group is empty, so front is valid.
  for (auto& group : groups) {
    std::stable_sort(group.begin(), group.end(),
                     [&](size_t a, size_t b) { return rank[a] < rank[b]; });
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [&](const auto& a, const auto& b) { return rank[a.front()] < rank[b.front()]; });
  for (const auto& group : groups) {
    LayoutLine line;
    std::vector<std::u16string> texts;
    for (const size_t z : group) {
      LayoutWord word = wordOfZone(zones[z]);
      line.box = line.words.empty() ? word.box : unionBox(line.box, word.box);
      // A word without text keeps its place and box in the line but is left out of the joined
      // text, which would otherwise get a double space.
      if (!word.text.empty()) texts.push_back(word.text);
      line.words.push_back(std::move(word));
    }
    line.text = joined(texts, u" ");
    lines.push_back(std::move(line));
  }
  return lines;
}
