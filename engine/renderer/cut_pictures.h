// Whether WebKit printed a picture of a page file across the edge of a sheet. WebKit
// cuts a picture taller than the sheet where the sheet ends and prints the rest on the
// next one: a cover of the usual 2:3 shape at the full printable width is a few points
// too tall. Read from the page PDF (libqpdf): a picture (an image some pixels high) drawn
// on a sheet and the next, at least half as tall as the sheet (the printable area alone)
// and reaching above or below it.
#pragma once

#include <string>

class QPDF;

class CutPictures {
 public:
  // False for a file without such a picture, or one that cannot be read.
  static bool Found(const std::string& pdf_path);
  static bool Found(QPDF& pdf);
};
