// What a reader meets in a converted book, counted from the PDF alone with poppler's tools
// and libqpdf: its sheets, the sheets that show nothing, and whether the numbered entries
// of its contents open the sheet that shows their heading.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct BookFigures {
  size_t sheets = 0;
  // Sheets that show nothing: printed, each of them is one colour all over.
  size_t empty_sheets = 0;
  // Links inside the document whose text starts with a section number ("4.5 Using",
  // "2. Getting Set Up"), as contents entries do.
  size_t numbered_links = 0;
  // Of those, the links that open a sheet showing their text (the heading they name).
  size_t on_heading_sheet = 0;
  // The numbered links that do not: "text (sheet N to M)".
  std::vector<std::string> missed;

  // A word as pdftotext reads it, in pt from its sheet's top left corner.
  struct Word {
    double x, y;  // its middle
    double top;
    std::string text;
    double left = 0, right = 0, bottom = 0;
  };
  // A link to a sheet of the document itself.
  struct Link {
    std::string text;      // the words under it
    size_t sheet, target;  // from 0
    double top;            // the height it opens on the target sheet, from its top; -1: none given
  };

  // The figures of a PDF; all zero when it cannot be read.
  static BookFigures Of(const std::string& pdf);
  // Whether each sheet, in order, shows nothing.
  static std::vector<bool> EmptySheets(const std::string& pdf);
  // Whether each sheet, in order, shows a fleck alone: no text, no picture, and less than
  // 1 % of it printed in another colour than the most of it.
  static std::vector<bool> FleckSheets(const std::string& pdf);
  // The words of each sheet, in reading order.
  static std::vector<std::vector<Word>> Words(const std::string& pdf);
  // Every link to a sheet of the document, in the order of the sheets.
  static std::vector<Link> Links(const std::string& pdf);
};
