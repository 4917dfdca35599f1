#pragma once
// XML files read through the XML library with the protections a file from outside needs.

#include <libxml/tree.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// XmlDocument owns a parsed document; it frees it when it goes out of scope.
struct XmlDocumentFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocumentFree>;

// kMaxXmlFileBytes is the largest file parseUntrustedXml reads: 64 MiB, some hundred times the
// largest page a transcription platform exports.
inline constexpr std::size_t kMaxXmlFileBytes = 64u << 20;

// parseUntrustedXml parses the bytes of an XML file from outside. It throws std::runtime_error
// whose message says what is wrong (without the file name), for:
//   1. more than kMaxXmlFileBytes bytes;
//   2. a document that is not well-formed, with the parser's first message and its line;
//   3. a document type declaration (internal or external subset): page documents have none, and
//      refusing it shuts out entity expansion ("billion laughs") and external entities at once.
// The parser never touches the network (XML_PARSE_NONET), never loads an external DTD and never
// substitutes entities; its own limits stay on (nesting deeper than 256 elements, text nodes and
// attribute values above 10 MB are errors), and it prints nothing.
XmlDocument parseUntrustedXml(std::string_view bytes);

// readFileLimited returns the bytes of the file named by the wide `path`, or nullopt when it
// cannot be opened or is a folder. It throws std::runtime_error ("larger than N bytes") past
// `limit` bytes, without reading the rest.
std::optional<std::string> readFileLimited(std::u16string_view path, std::size_t limit);

// localName is the element's name without prefix; namespaceUri its namespace, empty for none.
std::string_view localName(const xmlNode* node);
std::string_view namespaceUri(const xmlNode* node);

// childElements lists the element children of `node` in document order.
std::vector<xmlNode*> childElements(const xmlNode* node);

// attributeValue is the value of the attribute `name` in no namespace, nullopt when absent.
std::optional<std::string> attributeValue(const xmlNode* node, const char* name);

// elementText is the text content of an element: its text and CDATA children and those of its
// descendants, concatenated in document order.
std::string elementText(const xmlNode* node);
