// The size at which a PDF printed by WebKit shows its text, read from its pages: the
// scale of the transformation in effect where text is shown, in points per CSS pixel.
// WebKit prints every page file at one scale, unless something on it was wider than
// the page: then the whole file comes out smaller.
#pragma once

#include <string>
#include <vector>

class QPDF;

class PrintScale {
 public:
  // The scale of a page file nothing shrank: Qt's 100 pixels an inch with no screen,
  // and WebKit laying a page out for print at 1.25 times the printable width.
  static constexpr double kNormal = 72.0 / 100.0 / 1.25;

  // The scale most of each page's text is shown at, page by page; 0 for a page without
  // text. Empty when the file cannot be read.
  static std::vector<double> OfPages(const std::string& pdf_path);

  // Whether a page file comes out smaller than kNormal: the first text shown or path
  // painted tells (WebKit paints every page's background first, at the page's scale).
  // False for a file with nothing painted, or one that cannot be read.
  static bool Shrunk(const std::string& pdf_path);
  static bool Shrunk(QPDF& pdf);
};
