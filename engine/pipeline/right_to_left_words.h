// Lets the renderer lay out right-to-left text. Its WebKit (QtWebKit on Qt 5) measures
// text that needs shaping (Arabic and the scripts joined like it, Hebrew with its points)
// as the distance between Qt's cursor positions at the two ends of a run, which is wrong
// for a run that holds both directions (an Arabic word with the space before it in a
// left-to-right paragraph comes out as wide as the space), and it places the runs of a
// right-to-left line wrongly. Arabic paragraphs that wrap come out as one line shrunk
// and cut off, or as lines printed on top of each other, with letters lost.
//
// A word alone is measured and drawn right: each right-to-left word of a page is set in
// an inline block of its own, and each stretch of right-to-left text in a right-to-left
// embedding, so the words still read in their order inside a left-to-right paragraph.
// Lines break between the words where they would without the blocks; the text layer
// keeps every letter.
#pragma once

#include <libxml/tree.h>

class RightToLeftWords {
 public:
  // Sets the right-to-left words of the page's text apart as above; the text of its head,
  // scripts, styles, form fields, SVG and MathML stays as it is, as does text of elements
  // that are not HTML. Returns whether the page changed.
  static bool Isolate(xmlDocPtr document);
};
