// Draws the right-to-left runs of a page's text from left to right. Qt draws the glyphs of
// a right-to-left run in writing order, each to the left of the one before, and readers
// that build words from the drawing order (poppler: pdftotext, Evince, Okular) start a new
// word at every glyph that steps back, so each Arabic letter came out as a word of its
// own. Drawn from left to right, as other PDF writers draw it, the glyphs of a word make
// one word; every glyph stays where it is, only the order of drawing changes.
#pragma once

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <set>
#include <string>

class RightToLeftRuns {
 public:
  // The content stream with each run of glyphs drawn leftwards in one of fonts (resource
  // names such as "/F3") drawn rightwards. A run is what Qt writes for one text item,
  // "x y Td <glyph> Tj" again and again; a run followed by a show of text that goes on
  // from where the run ends is left as it is. Content that cannot be read comes back
  // unchanged.
  static std::string Reorder(const std::string& content, const std::set<std::string>& fonts);

  // Reorders the content stream of page when its fonts include one of fonts; a page
  // whose content cannot be read stays as it is.
  static void ReorderPage(QPDFObjectHandle page, const std::set<QPDFObjGen>& fonts);
};
