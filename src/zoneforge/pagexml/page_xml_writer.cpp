/*
 * Builds a PAGE document as an XML tree in memory and turns it into UTF-8 bytes. The tree grows
 * strictly from top to bottom, since new elements are appended as last children, so the order of
 * the calls is the order of the elements in the output. A first pass over the lines clips their
 * boxes and gathers the region's rectangle and direction, which have to be written before the
 * lines themselves. A second pass writes each line with its words and glyphs, clipping each box to
 * the already clipped box of its parent.
 */
#include "pagexml/page_xml_writer.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "pagexml/xml_document.h"
#include "pagexml/xml_text.h"

namespace {

// The XML library takes its strings as unsigned char; the cast changes only the type, so the bytes
// must already be UTF-8.
const xmlChar* x(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Writer builds the element tree; every element is in the document's one namespace.
class Writer {
 public:
  explicit Writer(xmlNs* ns) : ns_(ns) {}

  // The new node is appended after the parent's existing children and belongs to the tree, so
  // callers hold plain pointers and free nothing.
  xmlNode* element(xmlNode* parent, const char* name) {
    return xmlNewChild(parent, ns_, x(name), nullptr);
  }
  // textElement escapes `text` for XML (xmlNewTextChild does).
  xmlNode* textElement(xmlNode* parent, const char* name, const std::string& text) {
    return xmlNewTextChild(parent, ns_, x(name), x(text.c_str()));
  }
  // xmlNewProp copies the value, so temporaries may be passed. It does not look for an existing
  // attribute of the same name, so a name is to be set once per node.
  static void attribute(xmlNode* node, const char* name, const std::string& value) {
    xmlNewProp(node, x(name), x(value.c_str()));
  }

 private:
  xmlNs* ns_;
};

// One matching UTF-16 unit is enough, so a line mixing Latin and Arabic counts as Arabic. The
// ranges all lie below U+10000, so surrogate pairs need no decoding.
bool holdsArabic(const std::u16string& text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
  });
}

// within clips a box to its parent's box.
PageBox within(const PageBox& box, const PageBox& parent) {
  const auto clamp = [](long long v, long long low, long long high) {
    return static_cast<int>(std::clamp(v, low, high));
  };
  // The edges are summed in long long, because a column plus a width can exceed int before it is
  // clamped.
  const long long right = 1LL * parent.col + parent.width;
  const long long bottom = 1LL * parent.row + parent.height;
  // The far edges come from the unclipped box, so a box that sticks out loses its outer part
  // instead of being shifted. In a parent from 0 to 99, column -5 with width 20 becomes column 0
  // with width 15, and column 120 with width 10 collapses to column 99 with width 0.
  const int left = clamp(box.col, parent.col, right);
  const int top = clamp(box.row, parent.row, bottom);
  const int boxRight = clamp(1LL * box.col + std::max(box.width, 0), left, right);
  const int boxBottom = clamp(1LL * box.row + std::max(box.height, 0), top, bottom);
  return {left, top, boxRight - left, boxBottom - top};
}

// Four significant digits with trailing zeros dropped: 0.123456 gives 0.1235 and 1 gives 1.
std::string confText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", value);
  return buffer;
}

// An unknown confidence leaves the attribute out, so it cannot be mistaken for a confidence of 0.
void textEquiv(Writer& w, xmlNode* parent, const std::u16string& text,
               const std::optional<double>& confidence) {
  xmlNode* equiv = w.element(parent, "TextEquiv");
  if (confidence) Writer::attribute(equiv, "conf", confText(*confidence));
  w.textElement(equiv, "Unicode", toXmlText(text));
}

void coords(Writer& w, xmlNode* parent, const PageBox& box,
            const std::optional<double>& confidence = std::nullopt) {
  xmlNode* node = w.element(parent, "Coords");
  Writer::attribute(node, "points", rectanglePoints(box));
  if (confidence) Writer::attribute(node, "conf", confText(*confidence));
}

// onPage writes points clipped to the page's pixels (columns 0 to width - 1, rows 0 to
// height - 1), as the boxes are.
std::string onPage(PointList points, const PageBox& page) {
  // The page box is one less wide and high than the image, so column plus width is the last pixel
  // itself. For an image 1000 wide, x = 1200 becomes 999 and x = -3 becomes 0. The points are a
  // copy, so the caller's polygon stays as it was.
  for (PolyPoint& p : points) {
    p.x = std::clamp(p.x, page.col, page.col + page.width);
    p.y = std::clamp(p.y, page.row, page.row + page.height);
  }
  return formatZonePoints(points);
}

// outline writes the zone's polygon as Coords when it has one, else the box, with the
// confidence as "conf" when there is one.
void outline(Writer& w, xmlNode* parent, const PointList& polygon, const PageBox& box,
             const PageBox& page, const std::optional<double>& confidence = std::nullopt) {
  if (polygon.empty()) return coords(w, parent, box, confidence);
  xmlNode* node = w.element(parent, "Coords");
  Writer::attribute(node, "points", onPage(polygon, page));
  if (confidence) Writer::attribute(node, "conf", confText(*confidence));
}

struct DocumentFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The library allocates the buffer, so it is copied into a string and given back with xmlFree.
std::string documentBytes(xmlDoc* doc) {
  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc, &bytes, &size, "UTF-8", 1);
  if (bytes == nullptr) throw std::runtime_error("the XML library could not write the document");
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
  xmlFree(bytes);
  return text;
}

}  // namespace

std::string writePageXml(const PageXmlContent& content) {
  // The document owns the root once it is set, and through it every node added later, so a throw
  // further down releases the whole tree.
  std::unique_ptr<xmlDoc, DocumentFree> doc(xmlNewDoc(x("1.0")));
  xmlNode* root = xmlNewNode(nullptr, x("PcGts"));
  xmlDocSetRootElement(doc.get(), root);
  // A namespace needs a node to be declared on, so the root is made without one and joined to it
  // afterwards. The null prefix makes it the default namespace.
  xmlNs* ns = xmlNewNs(root, x(kPageNamespace), nullptr);
  xmlSetNs(root, ns);
  Writer w(ns);

  xmlNode* metadata = w.element(root, "Metadata");
  w.textElement(metadata, "Creator", content.creator);
  w.textElement(metadata, "Created", content.timestamp);
  w.textElement(metadata, "LastChange", content.timestamp);

  xmlNode* page = w.element(root, "Page");
  Writer::attribute(page, "imageFilename", toXmlText(content.imageFilename));
  Writer::attribute(page, "imageWidth", std::to_string(content.width));
  Writer::attribute(page, "imageHeight", std::to_string(content.height));
  // This return comes before the reading order is written, so a page without lines holds no
  // reference to a region that does not exist.
  if (content.lines.empty()) return documentBytes(doc.get());

  // The reference names the region by its id, so regionRef here and the id given to the TextRegion
  // below must stay the same.
  xmlNode* group = w.element(w.element(page, "ReadingOrder"), "OrderedGroup");
  Writer::attribute(group, "id", "ro1");
  xmlNode* ref = w.element(group, "RegionRefIndexed");
  Writer::attribute(ref, "index", "0");
  Writer::attribute(ref, "regionRef", "r1");

  const PageBox pageBox = {0, 0, content.width - 1, content.height - 1};
  std::vector<PageBox> lineBoxes;
  PageBox regionBox;
  bool arabic = false;
  // The union starts from the first line's box, not from a default one, so that the region covers
  // the lines and nothing else.
  for (size_t i = 0; i < content.lines.size(); ++i) {
    lineBoxes.push_back(within(content.lines[i].box, pageBox));
    regionBox = i == 0 ? lineBoxes[i] : unionBox(regionBox, lineBoxes[i]);
    arabic = arabic || holdsArabic(content.lines[i].text);
  }

  xmlNode* region = w.element(page, "TextRegion");
  Writer::attribute(region, "id", "r1");
  Writer::attribute(region, "custom", "readingOrder {index:0;}");
  if (arabic) Writer::attribute(region, "readingDirection", "right-to-left");
  coords(w, region, regionBox);

  for (size_t i = 0; i < content.lines.size(); ++i) {
    const LayoutLine& line = content.lines[i];
    const PageBox& lineBox = lineBoxes[i];
    // Ids count from 1 but reading order indexes from 0: the first line is l1 with index 0. Word
    // and glyph ids extend the line's, as in l1w2g3.
    const std::string lineId = "l" + std::to_string(i + 1);
    xmlNode* textLine = w.element(region, "TextLine");
    Writer::attribute(textLine, "id", lineId);
    Writer::attribute(textLine, "custom", "readingOrder {index:" + std::to_string(i) + ";}");
    if (holdsArabic(line.text)) Writer::attribute(textLine, "readingDirection", "right-to-left");
    // The schema fixes the order of a line's children: Coords, Baseline, Word, TextEquiv. Moving
    // one of these steps makes the document invalid.
    outline(w, textLine, line.polygon, lineBox, pageBox);
    // baselineRows is read by line index, so it needs an entry for each line. A row outside the
    // clipped box is pulled to its edge: with top 100 and height 30, row 140 becomes 130.
    const int y = std::clamp(content.baselineRows[i], lineBox.row, lineBox.row + lineBox.height);
    Writer::attribute(w.element(textLine, "Baseline"), "points",
                      !line.baseline.empty()
                          ? onPage(line.baseline, pageBox)
                          : std::to_string(lineBox.col) + "," + std::to_string(y) + " " +
                                std::to_string(lineBox.col + lineBox.width) + "," +
                                std::to_string(y));
    for (size_t k = 0; k < line.words.size(); ++k) {
      const LayoutWord& word = line.words[k];
      const std::string wordId = lineId + "w" + std::to_string(k + 1);
      xmlNode* wordNode = w.element(textLine, "Word");
      Writer::attribute(wordNode, "id", wordId);
      // The box is needed even when the word has a polygon, because the glyphs below are clipped
      // to it.
      const PageBox wordBox = within(word.box, lineBox);
      // The confidence on Coords is that of the cut, while the one on the word's TextEquiv is that
      // of its text; the two are independent.
      outline(w, wordNode, word.polygon, wordBox, pageBox, word.cutConfidence);
      for (size_t g = 0; g < word.glyphs.size(); ++g) {
        xmlNode* glyph = w.element(wordNode, "Glyph");
        Writer::attribute(glyph, "id", wordId + "g" + std::to_string(g + 1));
        Writer::attribute(glyph, "custom", "structure {type:paw;}");
        coords(w, glyph, within(word.glyphs[g].box, wordBox), word.glyphs[g].cutConfidence);
        textEquiv(w, glyph, word.glyphs[g].text, std::nullopt);
      }
      textEquiv(w, wordNode, word.text, word.confidence);
    }
    textEquiv(w, textLine, line.text, line.confidence);
  }

  return documentBytes(doc.get());
}
