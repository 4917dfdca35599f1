#include "word.h"

#include <algorithm>
#include <cstdint>

#include "QORImage.h"
#include "pagefile/attributes.h"
#include "pagefile/cut_scores.h"
#include "pagefile/zone_attributes.h"
#include "pagefile/zone_ink.h"
#include "segmentation/cut_zone_line.h"
#include "segmentation/ink_box.h"
#include "segmentation/outline_ink.h"
#include "segmentation/transcription.h"
#include "segmentation/zone_pass.h"

std::u16string reverseAsciiTokenOrder(std::u16string_view text) {
  std::vector<std::u16string_view> tokens;
  std::u16string_view rest = text;
  while (!rest.empty()) {
    const size_t space = rest.find(u' ');
    tokens.push_back(rest.substr(0, space));
    if (space == std::u16string_view::npos) break;
    rest.remove_prefix(space + 1);
    while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
  }
  for (std::u16string_view token : tokens) {
    if (!isAsciiText(token)) return std::u16string(text);
  }
  std::u16string reversed;
  reversed.reserve(text.size() + 1);
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    reversed += *it;
    reversed += u' ';
  }
  return reversed;
}

std::vector<std::u16string> splitLineIntoWords(const QORImage& page,
                                               const std::u16string& zoneLine, Notices* notices) {
  const ZoneRect rect = readZoneRect(zoneLine);
  QORImage line = grayZoneImage(page, rect);
  if (rect.width == 0 || rect.height == 0) return {zoneLine};
  const ZoneGeometry geometry =
      readZoneGeometry(zoneLine, page.head.width, page.head.height,
                       notices ? &notices->lines : nullptr);
  if (geometry.hasPolygon()) maskOutsidePolygon(line, rect, geometry.polygon);

  std::vector<int> boundaries = parseInts(narrow(getAttribute(zoneLine, kWoffsets)));
  std::vector<int> cuts = readIntList(zoneLine, kOffsets);
  const std::u16string contents = getAttribute(zoneLine, kContentsAfterBlank);
  // scores[i] is the confidence of cuts[i] once both are in ascending cut order (index 0 the
  // column 0 put in front, which is no cut and has none).
  const std::optional<std::vector<double>> written = readCutScores(zoneLine);
  std::vector<double> scores;
  if (written) scores = scoresInCutOrder(cuts, *written);
  std::sort(cuts.begin(), cuts.end());
  std::sort(boundaries.begin(), boundaries.end());
  if (cuts.empty() || boundaries.empty()) return {zoneLine};

  const std::u16string tokens = reverseAsciiTokenOrder(contents + u" ");
  const int tokenCount = countSpaces(tokens);
  cuts.insert(cuts.begin(), 0);
  if (!scores.empty()) scores.insert(scores.begin(), 1.0);
  const int cutCount = static_cast<int>(cuts.size());
  // The last PAW ends the last word; with no token at all nothing is appended.
  if (tokenCount >= 1 && tokenCount - 1 < cutCount) boundaries.push_back(tokenCount - 1);

  // Every word must lie inside the line image, from its left cut to its right cut.
  for (int cut : cuts) {
    if (cut < 0 || cut >= rect.width) return {zoneLine};
  }
  // Each boundary names a cut and a space of the token text (every one lies below the token
  // count once the list ascends), and the words follow one another from right to left.
  for (size_t i = 0; i < boundaries.size(); ++i) {
    if (boundaries[i] < 0 || boundaries[i] >= std::min(cutCount, tokenCount)) return {zoneLine};
    if (i > 0 && boundaries[i] < boundaries[i - 1]) return {zoneLine};
  }
  // The position of every space of the token text, found once: word i's text lies between the
  // spaces numbered boundaries[i - 1] and boundaries[i] (from the start for word 0).
  std::vector<size_t> spaces;
  spaces.reserve(tokenCount);
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k] == u' ') spaces.push_back(k);
  }

  // isBoundary[k]: separator k is a word boundary, so the cut at index cutCount - 1 - k is not
  // kept inside a word.
  std::vector<bool> isBoundary(cutCount, false);
  for (int b : boundaries) isBoundary[b] = true;

  std::vector<std::u16string> words;
  words.reserve(boundaries.size());
  for (size_t i = 0; i < boundaries.size(); ++i) {
    const int right = i == 0 ? rect.width - 1 : cuts[cutCount - boundaries[i - 1] - 1];
    const int left = cuts[cutCount - boundaries[i] - 1];
    const size_t start = i == 0 ? 0 : spaces[boundaries[i - 1]] + 1;
    const size_t stop = spaces[boundaries[i]];
    const std::u16string text = stop > start ? tokens.substr(start, stop - start) : u"";
    const QORRectShape box =
        inkBoundingBox(line.qorSubImage(left, 0, right - left + 1, rect.height));
    const ZoneRect word{rect.col + left + box.x, rect.row + box.y, box.width, box.height};

    // The cuts strictly inside the word's box, found in the ascending cut list.
    std::vector<int> inner;
    const auto first = std::upper_bound(cuts.begin(), cuts.end(), left + box.x);
    const auto last = std::lower_bound(first, cuts.end(), left + box.x + box.width);
    for (auto it = first; it != last; ++it) {
      if (!isBoundary[cutCount - 1 - static_cast<int>(it - cuts.begin())]) {
        inner.push_back(*it - left - box.x);
      }
    }
    std::vector<ZoneAttribute> extra;
    if (!scores.empty()) {
      const int first = std::max(1, cutCount - boundaries[i] - 1);
      const int last = i == 0 ? cutCount - 1 : cutCount - boundaries[i - 1] - 1;
      if (first <= last) {
        const double lowest = *std::min_element(scores.begin() + first, scores.begin() + last + 1);
        extra.push_back({std::u16string(kAlignscoreExact.name), formatConfidence(lowest)});
      }
    }
    words.push_back(composeCutZoneLine(word, inner, text, extra));
    addWordOutline(words.back(), geometry, rect, left, right);
  }
  return words;
}

void runWord(const std::u16string& imagePath, const std::u16string& inputPath,
             const std::u16string& outputPath, Notices& notices) {
  rewriteTextLineZones(loadRequiredPageAsIs(imagePath), inputPath, outputPath,
                   [&notices](const std::u16string& zoneLine, const QORImage& page) {
                     return splitLineIntoWords(page, zoneLine, &notices);
                   });
}
