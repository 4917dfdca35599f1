/*
 * Turns the bytes of a PAGE document into the image name, the page size and the text lines in
 * reading order. readPageXml checks the root and the Page, collectLines gathers the lines in
 * document order, regionRanks orders their regions, and a stable sort then arranges the lines by
 * region and by their own index. Boxes, polygons and baselines are settled last, because a line
 * without an outline needs the mean height of the others. Regions are identified by node pointers
 * into the parsed document, which must stay alive until the sort is done.
 */
#include "pagexml/page_xml_reader.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "pagefile/zone_polygon.h"
#include "pagexml/xml_document.h"
#include "pagexml/xml_text.h"

namespace {

// Limits the page size and the zone points alike, and is small enough for both to be cast to int.
constexpr long long kMaxPageSide = 1000000;
// Used for lines known only by their baseline when no line of the document has usable Coords.
constexpr int kDefaultLineHeight = 40;

// A line as found in the document, before ordering.
struct FoundLine {
  const xmlNode* region = nullptr;  // nearest enclosing region element, or the Page
  // Comes from the line's own `custom` attribute and orders lines only within one region.
  std::optional<long long> orderIndex;
  // Both boxes are empty exactly when their point lists below are, so they tell whether the line
  // has usable points.
  std::optional<PageBox> coords;
  std::optional<PageBox> baseline;
  std::vector<PagePoint> coordsPoints;
  std::vector<PagePoint> baselinePoints;
  std::u16string text;
};

bool isPageElement(const xmlNode* node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE && localName(node) == name &&
         isPageNamespace(namespaceUri(node));
}

// The name must be longer than the suffix: "TextRegion" counts, a bare "Region" does not.
bool isRegion(const xmlNode* node) {
  const std::string_view name = localName(node);
  return isPageNamespace(namespaceUri(node)) && name.size() > 6 &&
         name.substr(name.size() - 6) == "Region";
}

// The whole text must be the number: "12 ", "+3", an empty text and a value too large for long
// long all give nullopt, while "-3" is accepted.
std::optional<long long> wholeNumber(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// customIndex reads N from "readingOrder {index:N;}" in a `custom` attribute.
std::optional<long long> customIndex(const xmlNode* node) {
  const auto custom = attributeValue(node, "custom");
  if (!custom) return std::nullopt;
  const size_t at = custom->find("readingOrder");
  if (at == std::string::npos) return std::nullopt;
  // The braces are looked for after the keyword, so groups that come earlier in the attribute are
  // passed over.
  const size_t open = custom->find('{', at);
  const size_t close = custom->find('}', at);
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  const std::string_view body = std::string_view(*custom).substr(open + 1, close - open - 1);
  const size_t key = body.find("index:");
  if (key == std::string_view::npos) return std::nullopt;
  std::string_view value = body.substr(key + 6);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  // Cuts the value at its first non-digit: "index:3;" leaves "3;" and gives 3. With no digit at
  // the front, as in "index:-1;", the rest is empty and there is no index.
  const size_t end = value.find_first_not_of("0123456789");
  return wholeNumber(value.substr(0, end));
}

// elementPoints reads the points of a Coords or Baseline element: its `points` attribute, or
// its Point children in the oldest form. Nothing usable gives the empty list.
std::vector<PagePoint> elementPoints(const xmlNode* element) {
  if (element == nullptr) return {};
  // The attribute decides alone once it is present: if it cannot be parsed the result is empty,
  // even when there are Point children.
  if (const auto points = attributeValue(element, "points")) {
    if (auto parsed = parsePoints(*points)) return std::move(*parsed);
    return {};
  }
  std::vector<PagePoint> points;
  for (const xmlNode* child : childElements(element)) {
    if (!isPageElement(child, "Point")) continue;
    const auto x = attributeValue(child, "x");
    const auto y = attributeValue(child, "y");
    const auto px = x ? wholeNumber(*x) : std::nullopt;
    const auto py = y ? wholeNumber(*y) : std::nullopt;
    // One unusable Point drops the whole list, as parsePoints does with a bad pair.
    if (!px || !py) return {};
    // The same limit as in parsePoints, so the box of these points also fits an int.
    points.push_back({std::clamp(*px, -1000000000LL, 1000000000LL),
                      std::clamp(*py, -1000000000LL, 1000000000LL)});
  }
  return points;
}

std::optional<PageBox> pointsBox(const std::vector<PagePoint>& points) {
  // boundingBox reads the first point, so an empty list must not reach it.
  if (points.empty()) return std::nullopt;
  return boundingBox(points);
}

// zonePoints turns document points into zone points, negative values taken as 0 and values
// beyond the page side limit as that limit.
PointList zonePoints(const std::vector<PagePoint>& points) {
  PointList out;
  for (const PagePoint& p : points) {
    out.push_back({static_cast<int>(std::clamp(p.x, 0LL, kMaxPageSide)),
                   static_cast<int>(std::clamp(p.y, 0LL, kMaxPageSide))});
  }
  return out;
}

const xmlNode* firstChild(const xmlNode* node, std::string_view name) {
  for (const xmlNode* child : childElements(node)) {
    if (isPageElement(child, name)) return child;
  }
  return nullptr;
}

// Takes the first Unicode of the first TextEquiv; later alternatives are not looked at, and if
// either element is missing the text is empty.
std::u16string lineText(const xmlNode* line) {
  const xmlNode* equiv = firstChild(line, "TextEquiv");
  const xmlNode* unicode = equiv ? firstChild(equiv, "Unicode") : nullptr;
  std::u16string text = unicode ? fromXmlText(elementText(unicode)) : std::u16string();
  // The text has to fit on a single zone line. Characters are replaced one for one, so a carriage
  // return and line feed become two blanks.
  std::replace_if(text.begin(), text.end(),
                  [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t'; }, u' ');
  return text;
}

// collectLines finds the TextLines under `node`, depth first, with their nearest region.
void collectLines(const xmlNode* node, const xmlNode* region, std::vector<FoundLine>& lines) {
  for (const xmlNode* child : childElements(node)) {
    if (isPageElement(child, "TextLine")) {
      FoundLine line;
      line.region = region;
      line.orderIndex = customIndex(child);
      line.coordsPoints = elementPoints(firstChild(child, "Coords"));
      line.baselinePoints = elementPoints(firstChild(child, "Baseline"));
      line.coords = pointsBox(line.coordsPoints);
      line.baseline = pointsBox(line.baselinePoints);
      line.text = lineText(child);
      lines.push_back(std::move(line));
    } else if (isRegion(child)) {
      // A nested region becomes the region of the lines inside it, while other elements, below,
      // pass on the one they are in.
      collectLines(child, child, lines);
    } else if (!isPageElement(child, "ReadingOrder")) {
      collectLines(child, region, lines);
    }
  }
}

// flattenOrder appends the region ids of a ReadingOrder group in reading order.
void flattenOrder(const xmlNode* group, std::vector<std::string>& ids) {
  // A group's own reference goes before those of its children, so an outer region is placed ahead
  // of the ones listed within it.
  if (const auto ref = attributeValue(group, "regionRef")) ids.push_back(*ref);
  std::vector<xmlNode*> children = childElements(group);
  // Children are sorted only if all of them have a whole-number index; otherwise they stay in
  // document order. The check also guarantees that the comparison below has values to dereference.
  const bool indexed = std::all_of(children.begin(), children.end(), [](const xmlNode* c) {
    const auto index = attributeValue(c, "index");
    return index && wholeNumber(*index);
  });
  if (indexed) {
    std::stable_sort(children.begin(), children.end(), [](const xmlNode* a, const xmlNode* b) {
      return *wholeNumber(*attributeValue(a, "index")) < *wholeNumber(*attributeValue(b, "index"));
    });
  }
  for (const xmlNode* child : children) flattenOrder(child, ids);
}

// regionRanks gives every region holding lines its place in the reading order of regions.
std::map<const xmlNode*, size_t> regionRanks(const xmlNode* page,
                                             const std::vector<const xmlNode*>& regions) {
  std::vector<const xmlNode*> ordered;
  std::set<const xmlNode*> placed;
  // The first placement wins, so a region reached again through a second reference or an enclosing
  // region keeps its earlier place.
  const auto place = [&](const xmlNode* region) {
    if (placed.insert(region).second) ordered.push_back(region);
  };
  if (const xmlNode* readingOrder = firstChild(page, "ReadingOrder")) {
    // A line's region counts as referenced when it or an enclosing region is.
    std::map<std::string, std::vector<const xmlNode*>> byId;
    for (const xmlNode* region : regions) {
      // Files the region under its own id and under that of each enclosing region. If r1 contains
      // r1a and the order names only r1, r1a is still found and takes that place. Lines directly
      // under the Page have the Page as region, which gets no entry here.
      for (const xmlNode* r = region; r != nullptr && r != page; r = r->parent) {
        if (const auto id = attributeValue(r, "id")) byId[*id].push_back(region);
      }
    }
    std::vector<std::string> ids;
    flattenOrder(readingOrder, ids);
    for (const std::string& id : ids) {
      const auto it = byId.find(id);
      // An id can name a region that holds no lines, or nothing at all; it takes no place.
      if (it == byId.end()) continue;
      for (const xmlNode* region : it->second) place(region);
    }
  } else {
    std::vector<const xmlNode*> byCustom = regions;
    // Without a ReadingOrder the regions' own `custom` indexes decide: regions with none, 2 and 1
    // in document order come out as 1, 2, none. The stable sort keeps document order among equals.
    std::stable_sort(byCustom.begin(), byCustom.end(), [](const xmlNode* a, const xmlNode* b) {
      const auto ia = customIndex(a), ib = customIndex(b);
      if (ia && ib) return *ia < *ib;
      return ia.has_value() && !ib.has_value();
    });
    for (const xmlNode* region : byCustom) place(region);
  }
  // Regions not placed so far follow in document order. This gives every region in the list a
  // rank, which the rank.at calls in readPageXml depend on.
  for (const xmlNode* region : regions) place(region);
  std::map<const xmlNode*, size_t> rank;
  for (size_t i = 0; i < ordered.size(); ++i) rank[ordered[i]] = i;
  return rank;
}

int pageSide(const xmlNode* page, const char* name) {
  const auto value = attributeValue(page, name);
  if (!value) throw std::runtime_error(std::string("the Page has no ") + name);
  const auto number = wholeNumber(*value);
  // A side of 0 is accepted; clipBox then leaves the boxes of that page as they are.
  if (!number || *number < 0 || *number > kMaxPageSide) {
    throw std::runtime_error(std::string("the Page's ") + name + " \"" + *value +
                             "\" is not a whole number from 0 to " +
                             std::to_string(kMaxPageSide));
  }
  return static_cast<int>(*number);
}

// isRectangle tells an outline of four corners of an upright rectangle, which says no more
// than the zone's rectangle.
bool isRectangle(const PointList& p) {
  if (p.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const PolyPoint a = p[i], b = p[(i + 1) % 4];
    // The edge from (0,0) to (10,0) shares only y and passes. A slanted edge to (10,5) shares
    // neither coordinate and a repeated point shares both, so either one ends the test.
    if ((a.x == b.x) == (a.y == b.y)) return false;  // each edge upright or level, not both
  }
  return true;
}

// An empty list counts as level, and front() is then not called.
bool isLevel(const PointList& p) {
  return std::all_of(p.begin(), p.end(), [&](PolyPoint q) { return q.y == p.front().y; });
}

}  // namespace

bool isPageNamespace(std::string_view uri) {
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (uri.substr(0, scheme.size()) != scheme) continue;
    const std::string_view rest = uri.substr(scheme.size());
    for (const std::string_view date : {"2013-07-15", "2017-07-15", "2018-07-15", "2019-07-15"}) {
      // The rest is compared in full, so a longer address or another date does not match.
      if (rest == std::string("schema.primaresearch.org/PAGE/gts/pagecontent/") + std::string(date))
        return true;
    }
  }
  return false;
}

ImportedPage readPageXml(std::string_view bytes) {
  const XmlDocument doc = parseUntrustedXml(bytes);
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  // The null test must come first, since the other two read the root; an empty document thus ends
  // in the same error as a foreign one.
  if (root == nullptr || localName(root) != "PcGts" || !isPageNamespace(namespaceUri(root))) {
    const std::string name = root ? std::string(localName(root)) : std::string();
    const std::string ns = root ? std::string(namespaceUri(root)) : std::string();
    throw std::runtime_error("not a PAGE document: the root element is <" + name + ">" +
                             (ns.empty() ? " in no namespace" : " in namespace " + ns) +
                             ", not a PcGts of the 2013, 2017, 2018 or 2019 page-content schema");
  }
  const xmlNode* page = firstChild(root, "Page");
  if (page == nullptr) throw std::runtime_error("the PAGE document has no Page element");
  const auto image = attributeValue(page, "imageFilename");
  if (!image || image->empty()) throw std::runtime_error("the Page has no imageFilename");

  ImportedPage result;
  result.imageFilename = fromXmlText(*image);
  result.width = pageSide(page, "imageWidth");
  result.height = pageSide(page, "imageHeight");

  std::vector<FoundLine> found;
  // The Page stands in as region for lines outside any region, so line.region is not null in the
  // sorting below.
  collectLines(page, page, found);
  std::vector<const xmlNode*> regions;
  std::set<const xmlNode*> seen;
  for (const FoundLine& line : found) {
    // Lists each region once, at its first line. regionRanks falls back on this order wherever the
    // document gives none.
    if (seen.insert(line.region).second) regions.push_back(line.region);
  }
  const auto rank = regionRanks(page, regions);
  // Within a region, lines with an index come first in ascending order and the others follow in
  // document order, which needs the sort to be stable.
  std::stable_sort(found.begin(), found.end(), [&](const FoundLine& a, const FoundLine& b) {
    const size_t ra = rank.at(a.region), rb = rank.at(b.region);
    if (ra != rb) return ra < rb;
    if (a.orderIndex && b.orderIndex) return *a.orderIndex < *b.orderIndex;
    return a.orderIndex.has_value() && !b.orderIndex.has_value();
  });

  // The height of a line known only by its baseline: the mean of its neighbours' boxes.
  long long heightSum = 0;
  int heightCount = 0;
  for (const FoundLine& line : found) {
    if (line.coords) {
      heightSum += line.coords->height;
      ++heightCount;
    }
  }
  const int meanHeight =
      heightCount > 0 ? static_cast<int>(heightSum / heightCount) : kDefaultLineHeight;

  for (const FoundLine& line : found) {
    // A line with neither outline nor baseline keeps this zero box and is still imported, so its
    // text is not lost.
    PageBox box;
    if (line.coords) {
      box = *line.coords;
    } else if (line.baseline) {
      // Puts three quarters of the height above the baseline and the rest below. With a mean
      // height of 40, a level baseline at row 100 gives a box from row 70 to row 110; a sloping
      // one adds its own height.
      const int above = meanHeight * 3 / 4;
      box = {line.baseline->col, line.baseline->row - above, line.baseline->width,
             line.baseline->height + meanHeight};
    }
    ImportedLine imported{clipBox(box, result.width, result.height), line.text, {}, {}};
    const PointList polygon = zonePoints(line.coordsPoints);
    const PointList baseline = zonePoints(line.baselinePoints);
    // An empty result from checkPolygon means the polygon is accepted. A plain rectangle is left
    // out, because the line's box already describes it.
    if (checkPolygon(polygon, result.width, result.height).empty() && !isRectangle(polygon)) {
      imported.polygon = polygon;
    }
    // A level baseline is kept only beside a kept polygon. For a line with a rectangular outline,
    // "0,30 100,30" is therefore dropped, while the sloping "0,30 100,34" is stored if
    // checkBaseline accepts it.
    if (checkBaseline(baseline, result.width, result.height).empty() &&
        (!imported.polygon.empty() || !isLevel(baseline))) {
      imported.baseline = baseline;
    }
    result.lines.push_back(std::move(imported));
  }
  return result;
}
