/*
 * Keeps the run of sheets from the first one that shows something to the last one, found with
 * SheetPaint::WhatShows; when no sheet shows something, it keeps exactly one.
 */
#include <engine/joiner/blank_sheets.h>

#include <qpdf/QPDFPageObjectHelper.hh>

#include <engine/joiner/sheet_paint.h>

std::vector<bool> BlankSheets::Kept(std::vector<QPDFPageObjectHelper>& sheets) {
  using Shown = SheetPaint::Shown;
  const size_t count = sheets.size();
  std::vector<bool> kept(count, false);
  if (count == 0) return kept;
  size_t first = 0;
  size_t first_fleck = count;
  for (; first < count; ++first) {
    const Shown shown = SheetPaint::WhatShows(sheets[first]);
    if (shown == Shown::kSomething) break;
    if (shown == Shown::kFleck && first_fleck == count) first_fleck = first;
  }
  if (first == count) {
    // Nothing more than a fleck anywhere: the first fleck stays, else the first sheet.
    kept[first_fleck == count ? 0 : first_fleck] = true;
    return kept;
  }
  // The backward scan stops at first, which is known to show something. For sheets where only
  // sheets 1 and 3 show something, sheets 1 to 3 are kept.
  size_t last = count - 1;
  while (last > first && SheetPaint::WhatShows(sheets[last]) != Shown::kSomething) --last;
  for (size_t i = first; i <= last; ++i) kept[i] = true;
  return kept;
}
