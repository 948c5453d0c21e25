// Whether the words of right-to-left text print in their order. The source pages give
// each paragraph's words in the order they are written; the Unicode bidi algorithm
// (fribidi, without the paired-bracket rule, which neither the renderer's WebKit nor
// calibre's engine applies) says which of two neighbouring words stands left of the other
// on a line. The
// PDF's text layer (poppler's pdftotext) gives where they stand. A pair of neighbours
// printed the other way round reads backwards.
//
// Words are compared by what the way they are printed does not change: the letters and
// digits of their compatibility form (Arabic presentation forms are the letters they
// draw; punctuation, marks and brackets, which print mirrored, are left out), in code
// point order (a right-to-left word's glyphs come in drawing order). A line of the PDF is found in
// the source as the run of one paragraph's words holding the same words; only the pairs of words
// that come once on their line are weighed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class WordOrder {
 public:
  struct Figures {
    size_t lines = 0;                   // lines of the PDF with two words or more
    size_t found_lines = 0;             // of those, found in a paragraph of right-to-left text
    size_t pairs = 0;                   // neighbouring words on those lines, told apart
    size_t backwards = 0;               // of those, printed the other way round
    std::vector<std::string> examples;  // the first backwards pairs, "first | second"
  };
  // A word as printed: its text in drawing order, its key (above), its middle and its box
  // (pt from the sheet's top left corner).
  struct PrintedWord {
    std::string text;
    std::string key;
    double x;
    double left, top, right, bottom;
  };
  // A paragraph of the source: its text and whether it runs right to left.
  struct Paragraph {
    std::string text;
    bool right_to_left;
  };

  // The figures of the PDF printed from the pages (XHTML or HTML files, in order). Only
  // paragraphs that run right to left or hold right-to-left letters count.
  static Figures Of(const std::string& pdf, const std::vector<std::string>& pages);
  // The lines of the PDF, sheet by sheet, top to bottom, each one's words left to right.
  // Boxes of pdftotext on one line that touch make one word.
  static std::vector<std::vector<PrintedWord>> Lines(const std::string& pdf);
  // The paragraphs of a page: the text of each block element (its nested blocks apart),
  // right to left where its dir attribute or an ancestor's says so.
  static std::vector<Paragraph> Paragraphs(const std::string& page);
  // The key of a word (above); empty for a word without letters or digits.
  static std::string Key(const std::string& word);
};
