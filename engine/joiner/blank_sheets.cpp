#include <engine/joiner/blank_sheets.h>

#include <qpdf/QPDFPageObjectHelper.hh>

#include <engine/joiner/sheet_paint.h>

std::vector<bool> BlankSheets::Kept(std::vector<QPDFPageObjectHelper>& sheets) {
  const size_t count = sheets.size();
  std::vector<bool> kept(count, true);
  size_t first = 0;
  while (first < count && SheetPaint::ShowsNothing(sheets[first])) ++first;
  if (first == count) {
    for (size_t i = 1; i < count; ++i) kept[i] = false;
    return kept;
  }
  size_t last = count - 1;
  while (last > first && SheetPaint::ShowsNothing(sheets[last])) --last;
  for (size_t i = 0; i < count; ++i) kept[i] = i >= first && i <= last;
  return kept;
}
