// Whether WebKit printed a picture of a page file across the edge of a sheet. WebKit
// cuts a picture taller than the sheet where the sheet ends and prints the rest on the
// next one: a cover of the usual 2:3 shape at the full printable width is a few points
// too tall. Read from the page PDF (libqpdf): an image drawn reaching above or below its
// sheet, which is the printable area alone.
#pragma once

#include <string>

class CutPictures {
 public:
  // False for a file without such a picture, or one that cannot be read.
  static bool Found(const std::string& pdf_path);
};
