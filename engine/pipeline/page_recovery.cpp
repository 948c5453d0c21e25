#include <engine/pipeline/page_recovery.h>

#include <cctype>
#include <cstring>

#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>

namespace {

constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";

// Enough of a page for its XML declaration.
constexpr size_t kDeclarationBytes = 1024;

bool IsNcName(const xmlChar* name) { return name != nullptr && xmlValidateNCName(name, 0) == 0; }

// The next node after node in document order, within the root element.
xmlNodePtr NextNode(xmlNodePtr node, xmlNodePtr root) {
  if (node->children != nullptr && node->type == XML_ELEMENT_NODE) return node->children;
  while (node != root && node->next == nullptr) node = node->parent;
  return node == root ? nullptr : node->next;
}

// What XML cannot hold and the renderer would reject: a comment holding "--" or ending in
// "-", and an "xml" processing instruction other than the declaration.
bool IsUnfitForXml(xmlNodePtr node) {
  const char* content = reinterpret_cast<const char*>(node->content);
  if (node->type == XML_COMMENT_NODE && content != nullptr) {
    const size_t length = std::strlen(content);
    return std::strstr(content, "--") != nullptr || (length > 0 && content[length - 1] == '-');
  }
  return node->type == XML_PI_NODE && xmlStrcasecmp(node->name, BAD_CAST "xml") == 0;
}

void RemoveUnfitNodes(xmlDocPtr document) {
  for (xmlNodePtr node = document->children; node != nullptr;) {
    xmlNodePtr next = node->next;
    if (IsUnfitForXml(node)) {
      xmlUnlinkNode(node);
      xmlFreeNode(node);
    }
    node = next;
  }
  xmlNodePtr root = xmlDocGetRootElement(document);
  for (xmlNodePtr node = root; node != nullptr;) {
    xmlNodePtr next = NextNode(node, root);
    if (IsUnfitForXml(node)) {
      xmlUnlinkNode(node);
      xmlFreeNode(node);
    }
    node = next;
  }
}

// The HTML reader keeps namespace declarations as plain attributes: they become real
// declarations of the element (the root's default namespace is XHTML, whatever it says).
void DeclareNamespaces(xmlNodePtr element, bool is_root) {
  for (xmlAttrPtr attribute = element->properties; attribute != nullptr;) {
    xmlAttrPtr next = attribute->next;
    const char* name = reinterpret_cast<const char*>(attribute->name);
    const bool is_default = std::strcmp(name, "xmlns") == 0;
    if (is_default || std::strncmp(name, "xmlns:", 6) == 0) {
      const xmlChar* prefix = is_default ? nullptr : BAD_CAST(name + 6);
      xmlChar* uri = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
      const bool declares =
          uri != nullptr && *uri != '\0' && !(is_root && is_default) &&
          (is_default || (IsNcName(prefix) && xmlStrcmp(prefix, BAD_CAST "xmlns") != 0));
      // A prefix declared twice keeps its first declaration (xmlNewNs refuses the second).
      if (declares) xmlNewNs(element, uri, prefix);
      xmlFree(uri);
      xmlRemoveProp(attribute);
    }
    attribute = next;
  }
  if (is_root) element->ns = xmlNewNs(element, BAD_CAST kXhtmlNamespace, nullptr);
}

// An attribute written with a prefix is put in that prefix's namespace; one whose prefix
// is declared nowhere, whose name is no XML name, or which would repeat another is left
// out (an undeclared prefix made the page unreadable as XML anyway).
void BindAttributes(xmlDocPtr document, xmlNodePtr element) {
  for (xmlAttrPtr attribute = element->properties; attribute != nullptr;) {
    xmlAttrPtr next = attribute->next;
    const char* name = reinterpret_cast<const char*>(attribute->name);
    const char* colon = std::strchr(name, ':');
    bool keep = colon == nullptr ? IsNcName(attribute->name) : false;
    if (colon != nullptr && IsNcName(BAD_CAST(colon + 1))) {
      const std::string prefix(name, colon);
      const std::string local(colon + 1);
      xmlNsPtr ns = xmlSearchNs(document, element, BAD_CAST prefix.c_str());
      keep = ns != nullptr && xmlHasNsProp(element, BAD_CAST local.c_str(), ns->href) == nullptr;
      if (keep) {
        xmlNodeSetName(reinterpret_cast<xmlNodePtr>(attribute), BAD_CAST local.c_str());
        attribute->ns = ns;
      }
    }
    if (!keep) xmlRemoveProp(attribute);
    attribute = next;
  }
}

// Gives every element the namespace in scope (the reader drops element prefixes) and
// every attribute its own.
void BindNamespaces(xmlDocPtr document) {
  xmlNodePtr root = xmlDocGetRootElement(document);
  for (xmlNodePtr node = root; node != nullptr; node = NextNode(node, root)) {
    if (node->type != XML_ELEMENT_NODE) continue;
    DeclareNamespaces(node, node == root);
    if (!IsNcName(node->name)) xmlNodeSetName(node, BAD_CAST "span");
    node->ns = xmlSearchNs(document, node, nullptr);
    BindAttributes(document, node);
  }
}

}  // namespace

std::string DeclaredXmlEncoding(const std::string& text) {
  const size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (text.compare(start, 5, "<?xml") != 0 || start + 5 >= text.size() ||
      !std::isspace(static_cast<unsigned char>(text[start + 5])))
    return {};
  const std::string declaration = text.substr(start, text.find("?>", start) - start);
  size_t at = declaration.find("encoding");
  if (at == std::string::npos) return {};
  at += 8;
  while (at < declaration.size() && std::isspace(static_cast<unsigned char>(declaration[at]))) ++at;
  if (at >= declaration.size() || declaration[at] != '=') return {};
  ++at;
  while (at < declaration.size() && std::isspace(static_cast<unsigned char>(declaration[at]))) ++at;
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
  const size_t end = declaration.find(declaration[at], at + 1);
  return end == std::string::npos ? std::string() : declaration.substr(at + 1, end - at - 1);
}

xmlDocPtr ReadPageAsHtml(const std::string& page) {
  const std::string encoding = DeclaredXmlEncoding(page.substr(0, kDeclarationBytes));
  // An encoding we cannot decode: the page stays as it is rather than be misread.
  xmlCharEncodingHandlerPtr handler =
      encoding.empty() ? nullptr : xmlFindCharEncodingHandler(encoding.c_str());
  if (!encoding.empty() && handler == nullptr) return nullptr;
  if (handler != nullptr) xmlCharEncCloseFunc(handler);
  // The HTML reader loads no DTD or external entity; no network, no messages, no doctype
  // of its own.
  xmlDocPtr document = htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr,
                                      encoding.empty() ? nullptr : encoding.c_str(),
                                      HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                                          HTML_PARSE_NOWARNING | HTML_PARSE_NODEFDTD);
  if (document == nullptr) return nullptr;
  if (xmlDocGetRootElement(document) == nullptr) {
    xmlFreeDoc(document);
    return nullptr;
  }
  RemoveUnfitNodes(document);
  BindNamespaces(document);
  // From here on an XML document: saved as XML, in the XHTML form.
  document->type = XML_DOCUMENT_NODE;
  document->properties &= ~XML_DOC_HTML;
  document->standalone = -1;
  return document;
}
