// A chapter of many footnotes in one page file, as books made with Sphinx or pandoc hold
// them: each note's number in the text is a link to the note, and each note opens with a
// link back to its number. Made for the render benchmark and the rendering tests, which
// check that every one of these links opens the sheet where its target is printed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class NotesChapter {
 public:
  // The XHTML page of a chapter with notes numbered 1 to notes: paragraphs holding the
  // references "R<n>" (links to "#n<n>"), then the notes, each "B<n>" (a link back to
  // "#r<n>") followed by its text, which starts with "N<n>".
  static std::string Xhtml(size_t notes);

  // How the links of a PDF printed from such a chapter land.
  struct Landing {
    size_t links = 0;                 // references and back-links found in the PDF
    size_t on_target = 0;             // those that open the sheet of their target, at its height
    std::vector<std::string> missed;  // "R17 (sheet 3 to 1)"
  };
  // A link lands on its target when it opens the sheet that shows the target's word (a
  // reference's "N<n>", a back-link's "R<n>") at a height from a line above the word to
  // the word's top.
  static Landing Land(const std::string& pdf);
};
