// Marks, in the unpacked pages, every element that a link of the book names by its
// fragment ("chapter.xhtml#part", "#part"). The renderer prints no destinations, so the
// joined PDF leads such links to where the mark is printed (render_protocol::
// kLinkTargetMark). The mark is an empty link, absolutely positioned and 1 px square, put
// just before the element's first text or picture: it takes no room, so the page is laid
// out as without it, and it shows nothing. It is never put inside another link (an HTML page
// would close that link at it).
#pragma once

#include <map>
#include <string>
#include <vector>

#include <libxml/tree.h>

class LinkTargetMarker {
 public:
  // Fragments, percent-decoded, that links name; true for one that a link naming a file
  // as well names ("chapter.xhtml#part", not "#part").
  using Fragments = std::map<std::string, bool>;
  // The most marks one page gets: the renderer's time for each sheet of a page grows with
  // the marks on the whole page.
  static constexpr size_t kMostMarks = 1000;

  // Marks the elements of the pages that the links of the pages name. False when a page
  // could not be read or saved (an I/O error, a full disk).
  static bool MarkPages(const std::vector<std::string>& pages);

  // Adds the fragments that the links of a page name; links with a scheme other than
  // file: lead out of the book and are left out.
  static void CollectFragments(xmlDocPtr page, Fragments* fragments);
  // Marks the elements of a page that the fragments name: the first element with that
  // id, else the first "a" element with that name; up to kMostMarks, those a link naming
  // a file names first. The number of marks put.
  static size_t MarkTargets(xmlDocPtr page, const Fragments& fragments);

 private:
  // Puts a mark for id at target; false when there is no place for one (an element
  // inside the head, one that shows nothing).
  static bool Mark(xmlNodePtr target, const std::string& id);
  // The node the mark goes before: the first text or picture at or inside target.
  static xmlNodePtr FirstContent(xmlNodePtr target);
};
