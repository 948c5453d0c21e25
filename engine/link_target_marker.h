// Marks, in the unpacked pages, every element that a link of the book names by its
// fragment ("chapter.xhtml#part", "#part"). The renderer prints no destinations, so the
// joined PDF leads such links to where the mark is printed (render_protocol::
// kLinkTargetMark). The mark is an empty link, absolutely positioned and 1 px square, put
// just before the element's first text or picture: it takes no room, so the page is laid
// out as before, and it shows nothing. It is never put inside another link (an HTML page
// would close that link at it).
#pragma once

#include <set>
#include <string>
#include <vector>

#include <libxml/tree.h>

class LinkTargetMarker {
 public:
  // Marks the elements of the pages that the links of the pages name.
  static void MarkPages(const std::vector<std::string>& pages);

  // The fragments, percent-decoded, that the links of a page name; links with a scheme
  // other than file: lead out of the book and are left out.
  static void CollectFragments(xmlDocPtr page, std::set<std::string>* fragments);
  // Marks the elements of a page that the fragments name: the first element with that
  // id, else the first "a" element with that name. The number of marks put.
  static size_t MarkTargets(xmlDocPtr page, const std::set<std::string>& fragments);

 private:
  // Puts a mark for id at target; false when there is no place for one (an element
  // inside the head, one that shows nothing).
  static bool Mark(xmlNodePtr target, const std::string& id);
  // The node the mark goes before: the first text or picture at or inside target.
  static xmlNodePtr FirstContent(xmlNodePtr target);
};
