// Marks, in the unpacked pages, every element that a link of the book names by its
// fragment ("chapter.xhtml#part", "#part"). The renderer prints no destinations, so the
// joined PDF leads such links to where the mark is printed (render_protocol::
// kLinkTargetMark). The mark is an empty "link" element inside the element, so that the
// element keeps its place among its siblings (inside the book's own link too); the
// renderer's user style sheet (render_protocol::LinkTargetMarkStyle) prints it as a link
// 1 px wide that takes no room and gives it nothing of the book's styles, so the page is
// laid out and shows as it would without it.
//
// Where the element starts with text, the mark stands in the flow just after the text's
// first word: on the line where the element starts however the lines break and the
// sheets divide them, and after the first letter (which a book may set large). Where it
// starts with a picture, or shows nothing, the mark is out of the flow (absolutely
// positioned) just before the picture or inside the element: there it cannot add a line.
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
  // The most marks one page gets: enough for a chapter of 10,000 notes with their
  // back-links, and a bound on the time a page of the book may cost. A mark in the flow
  // costs the renderer about as much as a link of the book (2,000 of them add about half
  // a second to a chapter of 1,000 notes), more in a longer page; WebKit paints every
  // absolutely positioned box of a page for every sheet of the page, so one out of the
  // flow costs besides about a microsecond for each sheet of its page.
  static constexpr size_t kMostMarks = 20000;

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
  // Puts a mark in the flow after the first word of text, which it divides there.
  static bool MarkText(xmlNodePtr text, const std::string& id);
  // Puts a mark for id into parent before the node before (at its end when null).
  static bool Place(xmlNodePtr parent, xmlNodePtr before, const std::string& id, bool out_of_flow);
  // The node the mark goes before: the first text or picture at or inside target.
  static xmlNodePtr FirstContent(xmlNodePtr target);
  // Moves a line break that starts the text after mark before it, where mark is the first
  // child of a "pre" or "listing".
  static void KeepLeadingLineBreakFirst(xmlNodePtr mark);
};
