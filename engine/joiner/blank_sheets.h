// Which sheets of one page file belong in the book. Each page file is printed on sheets of
// its own, so a forced break before its first element or after its last one, or text
// that exactly fills its last sheet, prints a sheet that shows nothing, or only a fleck
// (the last points of a side band or a box's bottom padding); in a reading system the
// break only starts the file on a new page. Such sheets at the start and the end of a
// page file are left out; one between two sheets that show more stays (a forced break
// between elements still breaks). A page file that shows nothing more at all keeps one
// sheet: its first fleck (a page holding a small ornament alone), else its first (a
// book's deliberate blank page).
#pragma once

#include <vector>

class QPDFPageObjectHelper;

class BlankSheets {
 public:
  // One flag per sheet, in order: whether it is kept.
  static std::vector<bool> Kept(std::vector<QPDFPageObjectHelper>& sheets);
};
