/*
 * Parses XML bytes under strict limits and offers small helpers for walking the resulting tree.
 * During a parse, two callbacks report back: one stops the parser at a document type declaration,
 * the other keeps the first error for the exception text. The helpers return copies of attribute
 * values and text, but the names, namespaces and node pointers they hand out point into the tree
 * and are valid only as long as the XmlDocument lives.
 */
#include "pagexml/xml_document.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstdio>
#include <stdexcept>

#include "pagefile/path_text.h"

namespace {

// Silences the library's default printing; errors are read from the parser context instead.
void ignoreGenericError(void*, const char*, ...) {}

struct ParserContextFree {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// refuseDocumentType stops the parser at a document type declaration, before any entity in it
// is declared or expanded; parseUntrustedXml then reports the declaration.
void refuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  // The parser passes its own context as the callback's user data. Any non-null _private serves as
  // the flag that parseUntrustedXml checks after the parse.
  auto* ctxt = static_cast<xmlParserCtxt*>(context);
  ctxt->_private = ctxt;  // marks the refusal
  xmlStopParser(ctxt);
}

// FirstError keeps the parser's first error: the later ones follow from it.
struct FirstError {
  bool seen = false;
  int line = 0;
  std::string message;
};

void keepFirstError(void* context, xmlError* error) {
  auto* first = static_cast<FirstError*>(context);
  // Warnings are passed over, so they cannot take the place of the error that made the parse fail.
  if (first->seen || error == nullptr || error->level < XML_ERR_ERROR) return;
  first->seen = true;
  first->line = error->line;
  first->message = error->message ? error->message : "unknown error";
}

// The library ends its messages with a line feed, which would otherwise split the exception text
// before its closing bracket.
std::string trimmedMessage(const char* message) {
  std::string text = message ? message : "unknown error";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

XmlDocument parseUntrustedXml(std::string_view bytes) {
  // This check also keeps the size within int, which the parser call below takes: 64 MiB is
  // 67,108,864.
  if (bytes.size() > kMaxXmlFileBytes) {
    throw std::runtime_error("larger than " + std::to_string(kMaxXmlFileBytes) + " bytes");
  }
  xmlSetGenericErrorFunc(nullptr, ignoreGenericError);
  std::unique_ptr<xmlParserCtxt, ParserContextFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) throw std::runtime_error("out of memory");
  ctxt->sax->internalSubset = refuseDocumentType;
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  FirstError first;
  // The handler holds a pointer to a local variable, so it has to be removed right after the
  // parse, before this function can return or throw.
  xmlSetStructuredErrorFunc(&first, keepFirstError);
  XmlDocument doc(xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()),
                                    nullptr, nullptr, options));
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  // This test comes before the one for well-formedness, because a parser stopped at the
  // declaration would otherwise be reported as a plain syntax error.
  if (ctxt->_private != nullptr || (doc && (doc->intSubset || doc->extSubset))) {
    throw std::runtime_error("has a document type declaration, which page documents never have");
  }
  if (!doc || !ctxt->wellFormed) {
    // The context's last error is the fallback for a failed parse in which the callback recorded
    // nothing.
    const xmlError* last = xmlCtxtGetLastError(ctxt.get());
    std::string message = "not well-formed XML";
    if (first.seen) {
      message += " (line " + std::to_string(first.line) + ": " +
                 trimmedMessage(first.message.c_str()) + ")";
    } else if (last != nullptr) {
      message += " (line " + std::to_string(last->line) + ": " + trimmedMessage(last->message) +
                 ")";
    }
    throw std::runtime_error(message);
  }
  return doc;
}

std::optional<std::string> readFileLimited(std::u16string_view path, std::size_t limit) {
  std::FILE* file = openForReading(path);
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // The size is tested before the chunk is appended, so the string never grows past the limit; a
    // file of exactly the limit is accepted.
    if (bytes.size() + got > limit) {
      std::fclose(file);
      throw std::runtime_error("larger than " + std::to_string(limit) + " bytes");
    }
    bytes.append(buffer, got);
  }
  std::fclose(file);
  return bytes;
}

std::string_view localName(const xmlNode* node) {
  return node->name ? reinterpret_cast<const char*>(node->name) : "";
}

std::string_view namespaceUri(const xmlNode* node) {
  return node->ns && node->ns->href ? reinterpret_cast<const char*>(node->ns->href) : "";
}

// Text between elements, such as indentation, and comments are skipped. The pointers stay owned by
// the document.
std::vector<xmlNode*> childElements(const xmlNode* node) {
  std::vector<xmlNode*> children;
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) children.push_back(child);
  }
  return children;
}

// An attribute that is present but empty gives an empty string, not nullopt. The library returns
// an allocated copy, which is freed here.
std::optional<std::string> attributeValue(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// Recursion keeps the document order: text x, a child element holding y, then text z gives xyz.
// Other nodes, such as comments, add nothing.
std::string elementText(const xmlNode* node) {
  std::string text;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      if (child->content) text += reinterpret_cast<const char*>(child->content);
    } else if (child->type == XML_ELEMENT_NODE) {
      text += elementText(child);
    }
  }
  return text;
}
