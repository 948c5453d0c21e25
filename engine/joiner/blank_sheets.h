// Which sheets of one page file belong in the book. Each page file is printed on sheets of
// its own, so a forced break before its first element or after its last one, or text
// that exactly fills its last sheet, prints a sheet that shows nothing; in a reading
// system the break only starts the file on a new page. Such sheets at the start and the
// end of a page file are left out; a sheet showing nothing between two that show
// something stays (a forced break between elements still breaks), and a page file that
// shows nothing at all (a book's deliberate blank page) keeps its first sheet.
#pragma once

#include <vector>

class QPDFPageObjectHelper;

class BlankSheets {
 public:
  // One flag per sheet, in order: whether it is kept.
  static std::vector<bool> Kept(std::vector<QPDFPageObjectHelper>& sheets);
};
