// Reads a book page that is not well-formed XML (an unclosed element, a stray "&", a
// mismatched end tag: common in real books) the way a browser reads HTML, into a
// document that saves as well-formed XHTML. The renderer reads a ".xhtml" page as XML and
// prints only an error box and the text before the first error of a page it cannot
// parse.
#pragma once

#include <string>

#include <libxml/tree.h>

// The page (the bytes of its file) as an XHTML document (root html in the XHTML
// namespace, every prefix bound, nothing XML cannot hold), or null when nothing can be
// read from it. The encoding is the one its XML declaration names, else what the HTML
// reader finds (byte order mark, meta element, UTF-8). No network, no external entities,
// no messages.
xmlDocPtr ReadPageAsHtml(const std::string& page);

// The encoding the XML declaration at the start of text names; empty without one.
std::string DeclaredXmlEncoding(const std::string& text);
